export function LoggerView() {
  return <h2 className="text-lg font-semibold">Logger</h2>;
}
