export function ConnectView() {
  return <h2 className="text-lg font-semibold">Connect</h2>;
}
