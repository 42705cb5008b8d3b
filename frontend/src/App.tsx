import { useEffect, useState } from 'react';
import { callCommand } from './bridge';

export default function App() {
  const [greeting, setGreeting] = useState('…');

  useEffect(() => {
    callCommand<string>('greet', { name: 'Korvane' }).then(
      (answer) => setGreeting(String(answer)),
      (error) => setGreeting(String(error)),
    );
  }, []);

  return (
    <main className="flex h-full flex-col items-center justify-center gap-3">
      <h1 className="text-2xl font-semibold">Korvane Diagnostics</h1>
      <p className="font-mono text-sm text-neutral-400">{greeting}</p>
    </main>
  );
}
