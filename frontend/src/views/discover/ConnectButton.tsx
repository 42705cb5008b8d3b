import { useConnectionStore } from '../../stores/connectionStore';
import { linkRequest, type ConnectButtonProps } from './linkRequest';

/** Opens a link to a found device; what comes of it shows through the connection store, not here. */
export function ConnectButton(props: ConnectButtonProps) {
  const connectTcp = useConnectionStore((state) => state.connectTcp);
  const connectRtu = useConnectionStore((state) => state.connectRtu);

  const connect = () => {
    const request = linkRequest(props);
    if (request?.kind === 'tcp') {
      void connectTcp(request.ip, request.port, request.slaveId);
    } else if (request?.kind === 'rtu') {
      const { portName, baudRate, dataBits, parity, stopBits, slaveId } = request;
      void connectRtu(portName, baudRate, dataBits, parity, stopBits, slaveId);
    }
  };

  return (
    <button
      type="button"
      onClick={connect}
      className="rounded border border-neutral-600 px-2.5 py-1 text-xs text-neutral-300 hover:bg-neutral-700 hover:text-white"
    >
      Verbinden
    </button>
  );
}
