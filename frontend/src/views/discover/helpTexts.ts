export const ipRangeHelp =
  'Vul het IP-bereik in van je netwerk. De meeste thuisnetwerken gebruiken 192.168.1.x of 192.168.68.x. De tool probeert elk IP-adres om te kijken of er een Modbus apparaat luistert.';

export const timeoutHelp =
  'Hoe lang de scanner wacht op antwoord van elk apparaat (in milliseconden). Verhoog dit als je apparaten op afstand staan of via langzame verbindingen werken.';

export const slaveRangeHelp =
  'Elk Modbus RTU apparaat op de RS485 bus heeft een uniek slave adres (1-247). De scanner probeert elk adres en kijkt welke apparaten antwoorden.';
