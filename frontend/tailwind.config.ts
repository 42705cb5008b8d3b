import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import type { Config } from 'tailwindcss';

const here = dirname(fileURLToPath(import.meta.url));

export default {
  content: [join(here, 'index.html'), join(here, 'src/**/*.{ts,tsx}')],
  // The utilities' default variables go only on the elements whose classes use them, not on every element.
  experimental: { optimizeUniversalDefaults: true },
  theme: {
    extend: {
      fontFamily: {
        sans: ['Inter', '-apple-system', 'BlinkMacSystemFont', 'Segoe UI', 'sans-serif'],
        mono: ['DM Mono', 'Fira Code', 'monospace'],
      },
      keyframes: {
        'slide-in': {
          from: { opacity: '0', transform: 'translateX(40px)' },
          to: { opacity: '1', transform: 'translateX(0)' },
        },
        'fade-in': {
          from: { opacity: '0' },
          to: { opacity: '1' },
        },
      },
      animation: {
        'slide-in': 'slide-in 0.2s ease-out',
        'fade-in': 'fade-in 0.15s ease',
      },
    },
  },
} satisfies Config;
