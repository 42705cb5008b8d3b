import { useCallback, useEffect, useRef, useState } from 'react';
import { callCommand } from '../../bridge';
import { useConnectionStore } from '../../stores/connectionStore';
import { useDemoStore } from '../../stores/demoStore';
import type { LogDataPoint, LogSession } from '../../types';
import { DemoPanel } from './DemoPanel';
import { LivePanel } from './LivePanel';
import type { ChartKind } from './LogChart';
import { LoggerSetup, type SetupFields } from './LoggerSetup';
import { defaultSessionName, exportPath, isActive, type ExportFormat } from './loggerTexts';
import { activeLabels, initialRows, registerConfigs } from './registerRows';
import { SessionScreen } from './SessionScreen';
import { StoredSessions } from './StoredSessions';
import { useLivePoints } from './useLivePoints';

const historyLimit = 50000;

interface Recording {
  sessionId: string;
  startedAt: number;
}

export function LoggerView() {
  const connections = useConnectionStore((state) => state.connections);
  const refreshConnections = useConnectionStore((state) => state.refreshConnections);
  const demoActive = useDemoStore((state) => state.active);
  const demoPoints = useDemoStore((state) => state.logPoints);

  const [fields, setFields] = useState<SetupFields>({
    connectionId: '',
    sessionName: '',
    intervalMs: 1000,
    onlyChanges: false,
    rawHex: false,
    rows: initialRows,
  });
  const [recording, setRecording] = useState<Recording | null>(null);
  const livePoints = useLivePoints(recording?.sessionId ?? null);
  const [chartKind, setChartKind] = useState<ChartKind>('line');
  const [sessions, setSessions] = useState<LogSession[]>([]);
  const [stopRequested, setStopRequested] = useState<ReadonlySet<string>>(new Set());
  const [viewedId, setViewedId] = useState<string | null>(null);
  const [viewedRows, setViewedRows] = useState<LogDataPoint[]>([]);
  const [loading, setLoading] = useState(false);
  const latestView = useRef<string | null>(null);

  const changeFields = useCallback((change: Partial<SetupFields>) => setFields((old) => ({ ...old, ...change })), []);

  const loadSessions = useCallback(async () => {
    try {
      setSessions(await callCommand<LogSession[]>('list_log_sessions'));
    } catch {
      // The list stays as it was.
    }
  }, []);

  useEffect(() => {
    void refreshConnections();
    void loadSessions();
  }, [refreshConnections, loadSessions]);

  // The first link becomes the choice while nothing is chosen; a choice never moves by itself after that.
  useEffect(() => {
    if (fields.connectionId === '' && connections.length > 0) changeFields({ connectionId: connections[0].id });
  }, [connections, fields.connectionId, changeFields]);

  const start = async () => {
    if (fields.connectionId === '') return;
    const registers = registerConfigs(fields.rows);
    if (registers.length === 0) return;
    let sessionId: string;
    try {
      sessionId = await callCommand<string>('start_logging', {
        connectionId: fields.connectionId,
        registers,
        intervalMs: fields.intervalMs,
        sessionName: fields.sessionName || defaultSessionName(Date.now()),
      });
    } catch (error) {
      console.error('Start logging failed:', error);
      return;
    }
    livePoints.clear();
    setRecording({ sessionId, startedAt: Date.now() });
  };

  const markStopped = (sessionId: string) => setStopRequested((old) => new Set(old).add(sessionId));

  const stopRecording = async () => {
    if (recording) {
      try {
        await callCommand('stop_logging', { sessionId: recording.sessionId });
      } catch {
        // Idle all the same.
      }
      markStopped(recording.sessionId);
    }
    setRecording(null);
  };

  const stop = async () => {
    await stopRecording();
    await loadSessions();
  };

  // A recording that may still run although this view did not start it (it was started before the view was
  // shown again). Stopping a session that no longer runs is no error.
  const canStop = (session: LogSession) =>
    isActive(session) && !stopRequested.has(session.id) && session.id !== recording?.sessionId;

  const stopStored = async (session: LogSession) => {
    try {
      await callCommand('stop_logging', { sessionId: session.id });
    } catch {
      // Nothing to undo.
    }
    markStopped(session.id);
    await loadSessions();
  };

  // A session that may still be recording is stopped before it is deleted.
  const remove = async (session: LogSession) => {
    if (session.id === recording?.sessionId) {
      await stopRecording();
    } else if (isActive(session)) {
      try {
        await callCommand('stop_logging', { sessionId: session.id });
      } catch {
        // Deleted all the same.
      }
    }
    try {
      await callCommand('delete_log_session', { sessionId: session.id });
    } catch {
      return;
    }
    await loadSessions();
  };

  const view = async (session: LogSession) => {
    latestView.current = session.id;
    setViewedId(session.id);
    setViewedRows([]);
    setLoading(true);
    let rows: LogDataPoint[] = [];
    try {
      rows = await callCommand<LogDataPoint[]>('get_log_data', { sessionId: session.id, limit: historyLimit });
    } catch {
      rows = [];
    }
    if (latestView.current !== session.id) return;
    setViewedRows(rows);
    setLoading(false);
  };

  const back = () => {
    latestView.current = null;
    setViewedId(null);
    setViewedRows([]);
    setLoading(false);
  };

  const exportSession = async (session: LogSession, format: ExportFormat) => {
    const path = window.prompt('Bestandspad voor export:', exportPath(session.id, format));
    if (!path) return;
    try {
      await callCommand('export_log', { sessionId: session.id, format, path });
    } catch (error) {
      console.error('Export failed:', error);
    }
  };

  if (viewedId !== null) {
    return (
      <SessionScreen
        sessionId={viewedId}
        session={sessions.find((session) => session.id === viewedId)}
        rows={viewedRows}
        loading={loading}
        onBack={back}
      />
    );
  }

  return (
    <div className="space-y-4">
      <LoggerSetup
        connections={connections}
        fields={fields}
        onChange={changeFields}
        recording={recording !== null}
        onStart={() => void start()}
        onStop={() => void stop()}
      />
      {recording ? (
        <LivePanel
          sessionName={fields.sessionName || 'Log'}
          labels={activeLabels(fields.rows)}
          livePoints={livePoints}
          startedAt={recording.startedAt}
          kind={chartKind}
          onKindChange={setChartKind}
        />
      ) : (
        demoActive && <DemoPanel points={demoPoints} kind={chartKind} onKindChange={setChartKind} />
      )}
      <StoredSessions
        sessions={sessions}
        alwaysShowTable={demoActive}
        canStop={canStop}
        onView={(session) => void view(session)}
        onExport={(session, format) => void exportSession(session, format)}
        onDelete={(session) => void remove(session)}
        onStop={(session) => void stopStored(session)}
      />
    </div>
  );
}
