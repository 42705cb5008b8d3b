import { describe, expect, it } from 'vitest';
import { getHelpTopic, helpTopics } from './helpTopics';

describe('helpTopics', () => {
  it('lists the 26 topics in order, each under its own id', () => {
    expect(Object.keys(helpTopics)).toEqual([
      'what-is-modbus', 'tcp-vs-rtu', 'slave-id', 'baud-rate', 'parity', 'com-port', 'function-codes',
      'register-types', 'addressing', 'data-types', 'byte-order', 'float32', 'crc', 'exception-01',
      'exception-02', 'exception-03', 'exception-04', 'timeout', 'crc-error', 'poll-interval', 'templates',
      'byte-order-template', 'scale-factor', 'write-warning', 'register-scanner', 'ascii',
    ]);
    for (const [id, topic] of Object.entries(helpTopics)) expect(topic.id).toBe(id);
  });

  it.each(['unknown', 'toString', '__proto__', ''])('finds no topic for %j', (id) => {
    expect(getHelpTopic(id)).toBeUndefined();
  });

  it('finds a topic by id', () => {
    expect(getHelpTopic('scale-factor')).toEqual({
      id: 'scale-factor',
      title: 'Schaalfactor',
      content:
        "Sommige apparaten sturen waarden die vermenigvuldigd moeten worden. Bijvoorbeeld: een register geeft '2304' terug, met schaalfactor 0.1 wordt dat 230.4 Volt.",
      example: 'Raw: 2304 × schaal 0.1 = 230.4V',
    });
  });
});
