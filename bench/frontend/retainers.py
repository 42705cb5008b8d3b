"""What keeps the page's nodes alive once they have left the document, from a heap snapshot.

The page's listener counters (page_counts.py) hold every target with a listener weakly. The nodes among them that
have left the document lead to the roots of their detached trees; every element of those trees gets a marker
object of a class of its own, then a heap snapshot (taken after a full collection) shows which edges come into
those trees from outside them, and the shortest path from the heap's root to each kind of such edge.

    report = detached_retainers(inspector)   # lines of text
"""

import collections
import json

MARK_DETACHED = """(() => {
  class BenchDetachedMark {}
  const roots = new Set();
  for (const reference of window.__benchCounts.targets) {
    const target = reference.deref();
    if (!target || !(target instanceof Node) || target.isConnected) continue;
    let node = target;
    while (node.parentNode) node = node.parentNode;
    roots.add(node);
  }
  const trees = [];
  for (const root of roots) {
    const elements = [root, ...(root.querySelectorAll ? root.querySelectorAll('*') : [])];
    for (const element of elements) element.__benchDetachedMark = new BenchDetachedMark();
    const classes = typeof root.className === 'string' ? root.className : '';
    trees.push({ root: `${root.nodeName} ${classes}`.trim(), elements: elements.length });
  }
  return trees;
})()"""

BENCH_EDGES = {"Property:__benchCounts", "Property:__benchActions", "Property:__benchDetachedMark",
               "Property:__benchErrors"}


class Snapshot:
    def __init__(self, data):
        names = data["nodeClassNames"]
        nodes = data["nodes"]
        self.edge_types = data["edgeTypes"]
        self.edge_names = data["edgeNames"]
        self.class_of = {nodes[index]: names[nodes[index + 2]] for index in range(0, len(nodes), 4)}
        self.outgoing = collections.defaultdict(list)
        self.incoming = collections.defaultdict(list)
        edges = data["edges"]
        for index in range(0, len(edges), 4):
            source, target, kind, name = edges[index:index + 4]
            self.outgoing[source].append((target, self.edge_text(kind, name)))
            self.incoming[target].append((source, self.edge_text(kind, name)))

    def edge_text(self, kind, name):
        kind_name = self.edge_types[kind]
        return f"{kind_name}:{self.edge_names[name]}" if kind_name in ("Property", "Variable") else kind_name

    def paths_from_root(self, avoid):
        """Shortest path to every node from the root (id 0), not through `avoid` nor the bench's own objects."""
        previous = {0: None}
        queue = collections.deque([0])
        while queue:
            node = queue.popleft()
            for target, edge in self.outgoing.get(node, []):
                if target in previous or target in avoid or edge in BENCH_EDGES:
                    continue
                previous[target] = (node, edge)
                queue.append(target)
        return previous

    def path_text(self, previous, node):
        steps = []
        while previous[node]:
            source, edge = previous[node]
            steps.append(f"{self.class_of[source]} --{edge}--> {self.class_of[node]}")
            node = source
        return list(reversed(steps))


def detached_retainers(inspector, most=6):
    inspector.call("Heap.gc")
    trees = inspector.evaluate(MARK_DETACHED)
    lines = [f"Detached trees still alive after a full collection: {trees or 'none'}"]
    if not trees:
        return lines
    snapshot = Snapshot(json.loads(inspector.call("Heap.snapshot")["snapshotData"]))
    marked = {source for source, edges in snapshot.outgoing.items()
              if any(edge == "Property:__benchDetachedMark" for _, edge in edges)}
    entering = [(source, node, edge) for node in marked for source, edge in snapshot.incoming[node]
                if source != 0 and source not in marked and snapshot.class_of[source] != "BenchDetachedMark"]
    kinds = collections.Counter((snapshot.class_of[source], edge, snapshot.class_of[node])
                                for source, node, edge in entering)
    lines.append(f"  edges into them from outside ({len(entering)}), by kind:")
    lines += [f"    {count} x {source} --{edge}--> {node}" for (source, edge, node), count in kinds.most_common(10)]
    previous = snapshot.paths_from_root(marked)
    shown = set()
    for source, node, edge in entering:
        key = (snapshot.class_of[source], edge)
        if key in shown or source not in previous or len(shown) >= most:
            continue
        shown.add(key)
        lines.append("  path from the root:")
        steps = snapshot.path_text(previous, source) + [f"{key[0]} --{edge}--> {snapshot.class_of[node]} (detached)"]
        lines += [f"    {step}" for step in steps]
    return lines
