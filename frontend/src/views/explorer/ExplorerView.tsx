export function ExplorerView() {
  return <h2 className="text-lg font-semibold">Explorer</h2>;
}
