import { Save, Upload } from 'lucide-react';
import { useCallback, useEffect, useState } from 'react';
import { callCommand } from '../../bridge';
import { copyWhenReady } from '../../common/clipboardCopy';
import { HelpTip } from '../../common/HelpTip';
import { Spinner } from '../../common/Spinner';
import { StatusWave } from '../../common/StatusWave';
import { useSerialPortList } from '../../common/useSerialPortList';
import { useConnectionStore } from '../../stores/connectionStore';
import type { ConnectionProfile } from '../../types';
import { ConnectionFields } from './ConnectionFields';
import { ErrorText } from './ErrorText';
import {
  formNumber,
  formWithProfile,
  initialForm,
  linkStatusText,
  localSuggestion,
  profileOfForm,
  type ConnectForm,
  type ConnectMode,
} from './connectForm';
import { ImportPanel } from './ImportPanel';
import { ModeButtons } from './ModeButtons';
import { ProfileList } from './ProfileList';
import { QuickTest } from './QuickTest';
import { SaveProfileField } from './SaveProfileField';

const connectColors: Record<ConnectMode, string> = {
  tcp: 'bg-[#3B82F6] enabled:hover:bg-[#60A5FA]',
  ascii: 'bg-[#A855F7] enabled:hover:bg-[#C084FC]',
  rtu: 'bg-[#FB923C] enabled:hover:bg-[#FDBA74]',
};

const linkButtonClass = 'flex items-center gap-1.5 text-sm text-blue-400 hover:text-blue-300';

export function ConnectView() {
  const status = useConnectionStore((state) => state.status);
  const connectionType = useConnectionStore((state) => state.connectionType);
  const ip = useConnectionStore((state) => state.ip);
  const port = useConnectionStore((state) => state.port);
  const portName = useConnectionStore((state) => state.portName);
  const baudRate = useConnectionStore((state) => state.baudRate);
  const parity = useConnectionStore((state) => state.parity);
  const stopBits = useConnectionStore((state) => state.stopBits);
  const slaveId = useConnectionStore((state) => state.slaveId);
  const error = useConnectionStore((state) => state.error);
  const connectTcp = useConnectionStore((state) => state.connectTcp);
  const connectRtu = useConnectionStore((state) => state.connectRtu);
  const connectAscii = useConnectionStore((state) => state.connectAscii);
  const disconnectAll = useConnectionStore((state) => state.disconnectAll);
  const readRegisters = useConnectionStore((state) => state.readRegisters);

  const [form, setForm] = useState<ConnectForm>(initialForm);
  const [localAddress, setLocalAddress] = useState<string | null>(null);
  const [testValues, setTestValues] = useState<number[] | null>(null);
  const [testing, setTesting] = useState(false);
  const [testError, setTestError] = useState<string | null>(null);
  const [profiles, setProfiles] = useState<ConnectionProfile[]>([]);
  const [nameFieldOpen, setNameFieldOpen] = useState(false);
  const [profileName, setProfileName] = useState('');
  const [openMenu, setOpenMenu] = useState<string | null>(null);
  const [importOpen, setImportOpen] = useState(false);
  const [pastedText, setPastedText] = useState('');

  const connected = status === 'connected';
  const connecting = status === 'connecting';
  const busy = connected || connecting;

  const reloadProfiles = useCallback(() => {
    callCommand<ConnectionProfile[]>('list_profiles').then(setProfiles, () => {});
  }, []);

  useEffect(() => {
    callCommand<string>('get_local_ip').then(setLocalAddress, () => {});
    reloadProfiles();
  }, [reloadProfiles]);

  const { ports, loadingPorts, loadPorts: refreshPorts } = useSerialPortList(setForm);

  useEffect(() => {
    if (form.mode !== 'tcp') void refreshPorts();
  }, [form.mode, refreshPorts]);

  const changeForm = (patch: Partial<ConnectForm>) => setForm((current) => ({ ...current, ...patch }));

  const fillLocalAddress = () => {
    const suggestion = localAddress === null ? null : localSuggestion(localAddress);
    if (suggestion !== null) changeForm({ ipAddress: suggestion });
  };

  const connectOrDisconnect = async () => {
    if (connected) {
      await disconnectAll();
      setTestValues(null);
      setTestError(null);
      return;
    }
    const slave = formNumber(form.slaveId);
    if (form.mode === 'tcp') {
      await connectTcp(form.ipAddress, formNumber(form.tcpPort), slave);
    } else {
      const connectSerial = form.mode === 'ascii' ? connectAscii : connectRtu;
      await connectSerial(form.serialPort, form.baudRate, 8, form.parity, form.stopBits, slave);
    }
  };

  const loadProfile = (profile: ConnectionProfile) => {
    if (busy) return;
    setForm((current) => formWithProfile(current, profile));
  };

  const closeMenuOf = (id: string) => setOpenMenu((current) => (current === id ? null : current));

  const exportProfile = async (id: string) => {
    try {
      await copyWhenReady(callCommand<string>('export_profile', { id }));
    } catch {
      // The clipboard keeps what it held.
    } finally {
      closeMenuOf(id);
    }
  };

  const deleteProfile = async (id: string) => {
    try {
      await callCommand('delete_profile', { id });
      reloadProfiles();
    } catch {
      // The row stays; nothing to tell.
    } finally {
      closeMenuOf(id);
    }
  };

  const saveProfile = async () => {
    const name = profileName.trim();
    if (name === '') return;
    try {
      await callCommand('save_profile', { profile: profileOfForm(form, name) });
    } catch {
      return;
    }
    setNameFieldOpen(false);
    setProfileName('');
    reloadProfiles();
  };

  const importProfile = async () => {
    const json = pastedText.trim();
    if (json === '') return;
    try {
      await callCommand('import_profile', { json });
    } catch {
      return;
    }
    setImportOpen(false);
    setPastedText('');
    reloadProfiles();
  };

  const runQuickTest = async () => {
    setTesting(true);
    setTestError(null);
    setTestValues(null);
    try {
      setTestValues(await readRegisters(3, 0, 10));
    } catch (failure) {
      setTestError(String(failure));
    } finally {
      setTesting(false);
    }
  };

  const statusText = linkStatusText({ status, connectionType, ip, port, portName, baudRate, parity, stopBits, slaveId });

  return (
    <div className="max-w-lg space-y-6">
      {profiles.length > 0 && (
        <ProfileList
          profiles={profiles}
          openMenu={openMenu}
          onLoad={loadProfile}
          onToggleMenu={(id) => setOpenMenu((current) => (current === id ? null : id))}
          onExport={(id) => void exportProfile(id)}
          onDelete={(id) => void deleteProfile(id)}
        />
      )}

      <button type="button" onClick={() => setImportOpen(true)} className={linkButtonClass}>
        <Upload size={14} /> Importeer profiel
      </button>

      {importOpen && (
        <ImportPanel
          text={pastedText}
          onTextChange={setPastedText}
          onImport={() => void importProfile()}
          onCancel={() => {
            setImportOpen(false);
            setPastedText('');
          }}
        />
      )}

      <div className="flex items-center gap-2">
        <StatusWave status={connected ? 'online' : 'offline'} />
        <span className={`text-sm ${connected ? 'text-green-400' : 'text-neutral-500'}`}>{statusText}</span>
      </div>

      <h2 className="flex items-center text-lg text-white">
        Verbinding configureren
        <HelpTip topic="what-is-modbus" />
      </h2>

      <ModeButtons mode={form.mode} busy={busy} onSelect={(mode) => changeForm({ mode })} />

      {form.mode === 'ascii' && (
        <p className="rounded border border-purple-500/30 bg-[#2d1b4e] px-3 py-2 text-sm text-purple-300">
          Modbus ASCII is langzamer dan RTU maar makkelijker handmatig te debuggen. Gebruik RTU tenzij je apparaat
          specifiek ASCII vereist.
        </p>
      )}

      <ConnectionFields
        form={form}
        onChange={changeForm}
        busy={busy}
        localAddress={localAddress}
        onUseLocalAddress={fillLocalAddress}
        ports={ports}
        loadingPorts={loadingPorts}
        onRefreshPorts={() => void refreshPorts()}
      />

      {connected ? (
        <button
          type="button"
          onClick={() => void connectOrDisconnect()}
          className="w-full rounded border border-red-400/50 py-2 text-sm font-medium text-red-400 hover:bg-red-400/10"
        >
          Disconnect
        </button>
      ) : (
        <button
          type="button"
          onClick={() => void connectOrDisconnect()}
          disabled={connecting}
          className={`flex w-full items-center justify-center gap-2 rounded py-2 text-sm font-medium text-white disabled:opacity-60 ${connectColors[form.mode]}`}
        >
          {connecting ? (
            <>
              <Spinner size={16} /> Verbinden...
            </>
          ) : (
            'Connect'
          )}
        </button>
      )}

      {nameFieldOpen ? (
        <SaveProfileField
          name={profileName}
          onNameChange={setProfileName}
          onSave={() => void saveProfile()}
          onCancel={() => setNameFieldOpen(false)}
        />
      ) : (
        connected && (
          <button type="button" onClick={() => setNameFieldOpen(true)} className={linkButtonClass}>
            <Save size={14} /> Opslaan als profiel
          </button>
        )
      )}

      {error && <ErrorText text={error} />}

      {connected && <QuickTest values={testValues} testing={testing} error={testError} onTest={() => void runQuickTest()} />}
    </div>
  );
}
