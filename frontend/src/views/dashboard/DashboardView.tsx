interface DashboardViewProps {
  onSwitchTab: (tab: string) => void;
}

export function DashboardView(_props: DashboardViewProps) {
  return <h2 className="text-lg font-semibold">Dashboard</h2>;
}
