import { Cable, Download, EllipsisVertical, Network, Trash2 } from 'lucide-react';
import type { ConnectionProfile } from '../../types';
import { isSerialKind, profileDetailText } from './connectForm';

interface ProfileListProps {
  profiles: ConnectionProfile[];
  openMenu: string | null;
  onLoad: (profile: ConnectionProfile) => void;
  onToggleMenu: (id: string) => void;
  onExport: (id: string) => void;
  onDelete: (id: string) => void;
}

const menuItemClass = 'flex w-full items-center gap-2 rounded px-2 py-1.5 text-left text-xs hover:bg-neutral-700';

function ProfileIcon({ connType }: { connType: string }) {
  return isSerialKind(connType) ? (
    <Cable size={14} color="#FB923C" className="shrink-0" role="img" aria-label="serial" />
  ) : (
    <Network size={14} color="#3B82F6" className="shrink-0" role="img" aria-label="tcp" />
  );
}

export function ProfileList({ profiles, openMenu, onLoad, onToggleMenu, onExport, onDelete }: ProfileListProps) {
  return (
    <section>
      <h3 className="mb-2 text-xs uppercase tracking-wider text-neutral-500">Profielen</h3>
      <ul className="space-y-1">
        {profiles.map((profile, index) => {
          // Every listed profile has an id; the index only keeps React's keys apart should two share one.
          const id = profile.id ?? '';
          const menuOpen = openMenu === id;
          return (
            <li
              key={`${id}-${index}`}
              onClick={() => onLoad(profile)}
              className={`group relative flex cursor-pointer items-center gap-2 rounded bg-neutral-800/50 px-3 py-2 hover:bg-neutral-700/50 ${
                menuOpen ? 'z-10' : ''
              }`}
            >
              <ProfileIcon connType={profile.conn_type} />
              <div className="min-w-0 flex-1">
                <div className="truncate text-sm text-neutral-300">{profile.name}</div>
                <div className="whitespace-pre text-[10px] text-neutral-500">{profileDetailText(profile)}</div>
              </div>
              <div className="relative">
                <button
                  type="button"
                  aria-label={`Menu van ${profile.name}`}
                  aria-expanded={menuOpen}
                  onClick={(event) => {
                    event.stopPropagation();
                    onToggleMenu(id);
                  }}
                  className={`rounded p-1 text-neutral-400 hover:text-white ${
                    menuOpen ? 'opacity-100' : 'opacity-0 group-hover:opacity-100'
                  }`}
                >
                  <EllipsisVertical size={14} />
                </button>
                {menuOpen && (
                  <div
                    role="menu"
                    onClick={(event) => event.stopPropagation()}
                    className="absolute right-0 top-full z-20 mt-1 w-36 rounded border border-neutral-700 bg-[#1a1a1a] p-1 shadow-lg"
                  >
                    <button type="button" role="menuitem" onClick={() => onExport(id)} className={`${menuItemClass} text-neutral-300`}>
                      <Download size={11} /> Export JSON
                    </button>
                    <button type="button" role="menuitem" onClick={() => onDelete(id)} className={`${menuItemClass} text-red-400`}>
                      <Trash2 size={11} /> Verwijder
                    </button>
                  </div>
                )}
              </div>
            </li>
          );
        })}
      </ul>
    </section>
  );
}
