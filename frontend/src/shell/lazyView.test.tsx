import { act, render, screen } from '@testing-library/react';
import { type ComponentType, Suspense } from 'react';
import { describe, expect, it } from 'vitest';
import { lazyView } from './lazyView';

function Greeting({ name }: { name: string }) {
  return <p>Hallo {name}</p>;
}

function deferredView() {
  let fetches = 0;
  let arrive = () => {};
  const fetched = new Promise<typeof Greeting>((resolve) => {
    arrive = () => resolve(Greeting);
  });
  const view = lazyView(() => {
    fetches += 1;
    return fetched;
  });
  return { view, arrive, fetches: () => fetches };
}

const shown = (View: ComponentType<{ name: string }>) =>
  render(
    <Suspense fallback={<p>wacht</p>}>
      <View name="Ada" />
    </Suspense>,
  );

describe('lazyView', () => {
  it('shows the fallback until the code arrives, then the view with its props, fetched once', async () => {
    const { view, arrive, fetches } = deferredView();
    shown(view.View);
    expect(screen.getByText('wacht')).toBeInTheDocument();
    void view.load();
    expect(view.isLoaded()).toBe(false);
    await act(async () => arrive());
    expect(screen.getByText('Hallo Ada')).toBeInTheDocument();
    expect(view.isLoaded()).toBe(true);
    expect(fetches()).toBe(1);
  });

  it('renders a view whose code was fetched beforehand at once, without suspending', async () => {
    const { view, arrive } = deferredView();
    const loading = view.load();
    arrive();
    await loading;
    shown(view.View);
    expect(screen.getByText('Hallo Ada')).toBeInTheDocument();
    expect(screen.queryByText('wacht')).not.toBeInTheDocument();
  });
});
