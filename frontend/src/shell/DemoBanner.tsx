export function DemoBanner() {
  return (
    <div className="fixed inset-x-0 top-0 z-[80] bg-[#FB923C] py-0.5 text-center font-mono text-[10px] text-[#171717]">
      DEMO MODE — Ctrl+Shift+D om uit te schakelen
    </div>
  );
}
