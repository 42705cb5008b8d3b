interface TemplatesViewProps {
  onSwitchTab: (tab: string) => void;
}

export function TemplatesView(_props: TemplatesViewProps) {
  return <h2 className="text-lg font-semibold">Templates</h2>;
}
