import { inputFieldClass } from '../../common/inputField';
import type { ReactNode } from 'react';

export const settingInputClass = `${inputFieldClass} px-2 py-1.5 font-mono text-sm disabled:cursor-not-allowed disabled:opacity-60`;

/** A label with its optional help tip above the field or fields it names. */
export function SettingField({ label, help, children }: { label: string; help?: ReactNode; children: ReactNode }) {
  return (
    <div>
      <div className="mb-1 flex items-center text-xs text-neutral-400">
        {label}
        {help}
      </div>
      <div className="flex items-center gap-2">{children}</div>
    </div>
  );
}
