import { type ComponentType, lazy, useState } from 'react';

export interface LazyView<P extends object> {
  View: ComponentType<P>;
  /** Fetches the view's code once; later calls share the first fetch. */
  load: () => Promise<void>;
  isLoaded: () => boolean;
}

/** A view whose code is fetched when it is first needed. Once fetched it renders at once, without suspending;
 *  until then it suspends to the nearest Suspense boundary. */
export function lazyView<P extends object>(fetchView: () => Promise<ComponentType<P>>): LazyView<P> {
  let loaded: ComponentType<P> | undefined;
  let fetching: Promise<ComponentType<P>> | undefined;
  const fetchOnce = () =>
    (fetching ??= fetchView().then((view) => {
      loaded = view;
      return view;
    }));
  // Typed as the view it stands for: React's type of a lazy component does not follow generic props.
  const Suspending = lazy(() => fetchOnce().then((view) => ({ default: view }))) as unknown as ComponentType<P>;
  function View(props: P) {
    // Chosen once per mount, so that a view first shown suspended is not mounted anew once its code is there.
    const [Shown] = useState<ComponentType<P>>(() => loaded ?? Suspending);
    return <Shown {...props} />;
  }
  return { View, load: () => fetchOnce().then(() => undefined), isLoaded: () => loaded !== undefined };
}
