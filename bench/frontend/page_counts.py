"""What the page holds, counted from outside through WebDriver's execute script, for the memory benchmarks.

- `install_counters(app)`: wraps the page's timer, animation-frame and listener functions so that the ones made
  from then on are counted while they live (the views are made anew on each tab change, so after one change the
  counts cover every view shown); listeners apart for targets in the document and for nodes that have left it
  and are not yet collected.
- `page_counts(app)`: the counts above, the number of page elements and of React's fibers, and per component
  the items held in its hooks' state (array elements, map and set entries, object members, followed four levels
  deep, each object counted once), read from the fibers that React keeps on the root element.
"""

INSTALL_COUNTERS = """
  if (window.__benchCounts) return;
  const counts = { intervals: new Set(), timeouts: new Set(), frames: new Set() };
  const { setInterval, clearInterval, setTimeout, clearTimeout, requestAnimationFrame, cancelAnimationFrame } = window;
  window.setInterval = function (...rest) { const id = setInterval.apply(this, rest); counts.intervals.add(id); return id; };
  window.clearInterval = function (id) { counts.intervals.delete(id); return clearInterval.call(this, id); };
  window.setTimeout = function (handler, ...rest) {
    let id;
    const run = typeof handler === 'function' ? function (...given) { counts.timeouts.delete(id); return handler.apply(this, given); } : handler;
    id = setTimeout.call(this, run, ...rest);
    counts.timeouts.add(id);
    return id;
  };
  window.clearTimeout = function (id) { counts.timeouts.delete(id); return clearTimeout.call(this, id); };
  window.requestAnimationFrame = function (callback) {
    let id;
    id = requestAnimationFrame.call(this, (time) => { counts.frames.delete(id); callback(time); });
    counts.frames.add(id);
    return id;
  };
  window.cancelAnimationFrame = function (id) { counts.frames.delete(id); return cancelAnimationFrame.call(this, id); };
  // Per target (held weakly, so that counting keeps nothing alive) its listeners; counted when asked, apart for
  // targets still in the document and nodes that have left it but are not yet collected.
  const { addEventListener, removeEventListener } = EventTarget.prototype;
  const held = new WeakMap();
  const captureOf = (options) => (typeof options === 'boolean' ? options : Boolean(options && options.capture));
  EventTarget.prototype.addEventListener = function (type, listener, options) {
    if (listener) {
      let mine = held.get(this);
      if (!mine) { mine = []; held.set(this, mine); counts.targets.add(new WeakRef(this)); }
      const capture = captureOf(options);
      if (!mine.some((item) => item.type === type && item.capture === capture && item.listener === listener)) {
        mine.push({ type, capture, listener });
      }
    }
    return addEventListener.call(this, type, listener, options);
  };
  EventTarget.prototype.removeEventListener = function (type, listener, options) {
    const mine = held.get(this);
    const capture = captureOf(options);
    const index = mine ? mine.findIndex((item) => item.type === type && item.capture === capture && item.listener === listener) : -1;
    if (index >= 0) mine.splice(index, 1);
    return removeEventListener.call(this, type, listener, options);
  };
  counts.targets = new Set();
  counts.listening = () => {
    const live = {};
    let detached = 0;
    for (const reference of counts.targets) {
      const target = reference.deref();
      if (!target) { counts.targets.delete(reference); continue; }
      const mine = held.get(target);
      if (target instanceof Node && !target.isConnected) { detached += mine.length; continue; }
      for (const { type } of mine) live[type] = (live[type] || 0) + 1;
    }
    return { live, detached };
  };
  window.__benchCounts = counts;
"""

PAGE_COUNTS = """
  const root = document.getElementById('root');
  const key = Object.keys(root).find((name) => name.startsWith('__reactContainer$'));
  const seen = new Set();
  const isFiber = (value) => 'stateNode' in value && 'return' in value && 'memoizedProps' in value;
  const size = (value, depth) => {
    if (value === null || typeof value !== 'object' || seen.has(value)) return 0;
    seen.add(value);
    if (value instanceof Node || isFiber(value) || value.$$typeof) return 0;
    let items = 0;
    let children = [];
    if (Array.isArray(value)) { items = value.length; children = value; }
    else if (value instanceof Map) { items = value.size; children = [...value.keys(), ...value.values()]; }
    else if (value instanceof Set) { items = value.size; children = [...value]; }
    else { const names = Object.keys(value); items = names.length; children = names.map((name) => value[name]); }
    if (depth > 0) for (const child of children) items += size(child, depth - 1);
    return items;
  };
  const nameOf = (type) => {
    if (typeof type === 'function') return type.displayName || type.name || 'anonymous';
    if (type && typeof type === 'object') return nameOf(type.type || type.render);
    return null;
  };
  const byComponent = {};
  let fibers = 0;
  const stack = key ? [root[key].stateNode.current] : [];
  while (stack.length) {
    const fiber = stack.pop();
    fibers += 1;
    const name = nameOf(fiber.type);
    if (name && typeof fiber.tag === 'number') {
      let hook = fiber.memoizedState;
      let items = 0;
      for (let guard = 0; hook && typeof hook === 'object' && 'next' in hook && guard < 100; guard++) {
        items += size(hook.memoizedState, 4);
        hook = hook.next;
      }
      if (items) byComponent[name] = (byComponent[name] || 0) + items;
    }
    if (fiber.sibling) stack.push(fiber.sibling);
    if (fiber.child) stack.push(fiber.child);
  }
  const counts = window.__benchCounts;
  const listening = counts ? counts.listening() : null;
  return {
    elements: document.getElementsByTagName('*').length,
    fibers,
    held: byComponent,
    intervals: counts ? counts.intervals.size : null,
    timeouts: counts ? counts.timeouts.size : null,
    frames: counts ? counts.frames.size : null,
    listeners: listening && listening.live,
    detached_listeners: listening && listening.detached,
  };
"""


def install_counters(app):
    app.run(INSTALL_COUNTERS)


def page_counts(app):
    return app.run(PAGE_COUNTS)
