import { X } from 'lucide-react';
import { useCallback, useEffect, useState } from 'react';

export type ToastType = 'success' | 'error' | 'info';

interface Toast {
  id: number;
  type: ToastType;
  text: string;
}

const toastLifetimeMs = 3500;

const typeColors: Record<ToastType, string> = {
  success: '#22C55E',
  error: '#EF4444',
  info: '#3B82F6',
};

let nextToastId = 1;
let receiver: ((type: ToastType, text: string) => void) | null = null;

/** Shows a toast in the mounted stack; without one the call is dropped. */
export function showToast(type: ToastType, text: string): void {
  receiver?.(type, text);
}

export function ToastStack() {
  const [toasts, setToasts] = useState<Toast[]>([]);
  const remove = useCallback(
    (id: number) => setToasts((current) => current.filter((toast) => toast.id !== id)),
    [],
  );

  useEffect(() => {
    const pending = new Set<ReturnType<typeof setTimeout>>();
    const receive = (type: ToastType, text: string) => {
      const id = nextToastId++;
      setToasts((current) => [...current, { id, type, text }]);
      const timer = setTimeout(() => {
        pending.delete(timer);
        remove(id);
      }, toastLifetimeMs);
      pending.add(timer);
    };
    receiver = receive;
    return () => {
      if (receiver === receive) receiver = null;
      pending.forEach(clearTimeout);
      pending.clear();
    };
  }, [remove]);

  if (toasts.length === 0) return null;

  return (
    <div className="pointer-events-none fixed bottom-4 right-4 z-[100] flex flex-col gap-2">
      {toasts.map((toast) => (
        <div
          key={toast.id}
          role="status"
          className="pointer-events-auto flex animate-slide-in items-center gap-3 rounded border border-l-[3px] border-neutral-700 bg-[#1a1a1a] px-3 py-2 shadow-lg"
          style={{ borderLeftColor: typeColors[toast.type] }}
        >
          <span className="text-sm text-neutral-200">{toast.text}</span>
          <button
            type="button"
            aria-label="Sluiten"
            onClick={() => remove(toast.id)}
            className="text-neutral-500 hover:text-neutral-300"
          >
            <X size={12} />
          </button>
        </div>
      ))}
    </div>
  );
}
