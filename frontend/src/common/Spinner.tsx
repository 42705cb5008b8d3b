import { LoaderCircle, type LucideIcon, type LucideProps } from 'lucide-react';
import { useMotion } from './useMotion';

interface SpinnerProps extends Omit<LucideProps, 'ref'> {
  /** The icon that turns; a LoaderCircle unless given. */
  icon?: LucideIcon;
  /** Turns while true and stands still otherwise. */
  turning?: boolean;
}

/** An icon that turns once a second, on the page's one motion timer rather than a CSS animation. */
export function Spinner({ icon: Icon = LoaderCircle, turning = true, ...iconProps }: SpinnerProps) {
  const ref = useMotion<SVGSVGElement>('turn', turning);
  return <Icon ref={ref} {...iconProps} />;
}
