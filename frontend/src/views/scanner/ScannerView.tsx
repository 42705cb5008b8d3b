export function ScannerView() {
  return <h2 className="text-lg font-semibold">Scanner</h2>;
}
