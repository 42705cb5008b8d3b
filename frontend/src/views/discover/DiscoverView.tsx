export function DiscoverView() {
  return <h2 className="text-lg font-semibold">Discover</h2>;
}
