import { fireEvent, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import { HelpTip } from './HelpTip';

describe('HelpTip', () => {
  it('shows a topic without example as its title and content only', async () => {
    const user = userEvent.setup();
    render(<HelpTip topic="crc" />);
    await user.click(screen.getByRole('button'));
    expect(screen.getByRole('dialog')).toHaveTextContent(
      /^CRC \(Cyclic Redundancy Check\)Een foutcontrole die aan het einde van elk RTU bericht zit\. .* De tool berekent en controleert dit automatisch\.$/,
    );
  });

  it('shows the example of a topic in the monospaced box', async () => {
    const user = userEvent.setup();
    render(<HelpTip topic="slave-id" />);
    await user.click(screen.getByRole('button'));
    expect(screen.getByText('Slave ID / Unit ID')).toBeInTheDocument();
    const example = screen.getByText('Slave ID 1 = eerste apparaat, Slave ID 2 = tweede, etc.');
    expect(example).toHaveClass('font-mono', 'text-blue-400', 'bg-neutral-800');
  });

  it('shows the free text without a heading when the topic is unknown', async () => {
    const user = userEvent.setup();
    render(<HelpTip topic="no-such-topic" text="Alleen registers 0-99." />);
    await user.click(screen.getByRole('button'));
    expect(screen.getByRole('dialog')).toHaveTextContent(/^Alleen registers 0-99\.$/);
  });

  it.each([
    ['neither topic nor text', {}],
    ['an unknown topic without text', { topic: 'no-such-topic' }],
    ['an empty text', { text: '' }],
  ])('renders nothing for %s', (_case, props) => {
    const { container } = render(<HelpTip {...props} />);
    expect(container).toBeEmptyDOMElement();
  });

  it('toggles with its button, stays open on a press inside and closes on Escape', async () => {
    const user = userEvent.setup();
    render(<HelpTip topic="parity" />);
    const button = screen.getByRole('button');
    await user.click(button);
    await user.click(button);
    expect(screen.queryByRole('dialog')).not.toBeInTheDocument();

    await user.click(button);
    await user.click(screen.getByText(/Een eenvoudige foutcontrole/));
    expect(screen.getByRole('dialog')).toBeInTheDocument();
    await user.keyboard('{Escape}');
    expect(screen.queryByRole('dialog')).not.toBeInTheDocument();
  });

  it('closes when a second tip is opened', async () => {
    const user = userEvent.setup();
    render(
      <div>
        <HelpTip topic="baud-rate" />
        <HelpTip text="Tweede tip" />
      </div>,
    );
    const [first, second] = screen.getAllByRole('button');
    await user.click(first);
    expect(screen.getByRole('dialog')).toHaveTextContent('Baudrate');
    await user.click(second);
    expect(screen.getAllByRole('dialog')).toHaveLength(1);
    expect(screen.getByRole('dialog')).toHaveTextContent('Tweede tip');
  });

  it('keeps its popover inside the window near the right and bottom edges, in the page font inside a monospaced header', async () => {
    // jsdom lays nothing out: the tip stands 40 px from the right and 20 px from the bottom of a 1024 × 600 window,
    // and the popover measures 320 × 150.
    const layout = [
      vi.spyOn(HTMLElement.prototype, 'getBoundingClientRect').mockReturnValue(new DOMRect(984, 580, 18, 14)),
      vi.spyOn(HTMLElement.prototype, 'offsetWidth', 'get').mockReturnValue(320),
      vi.spyOn(HTMLElement.prototype, 'offsetHeight', 'get').mockReturnValue(150),
    ];
    vi.stubGlobal('innerWidth', 1024);
    vi.stubGlobal('innerHeight', 600);
    try {
      const user = userEvent.setup();
      render(
        <table>
          <thead>
            <tr>
              <th className="font-mono">
                Float32
                <HelpTip topic="float32" />
              </th>
            </tr>
          </thead>
        </table>,
      );
      await user.click(screen.getByRole('button'));
      const popover = screen.getByRole('dialog');
      const left = parseFloat(popover.style.left);
      const top = parseFloat(popover.style.top);
      expect(left).toBeGreaterThanOrEqual(0);
      expect(left + 320).toBeLessThanOrEqual(1024);
      expect(top).toBeGreaterThanOrEqual(0);
      expect(top + 150).toBeLessThanOrEqual(600);
      expect(popover.closest('.font-mono')).toBeNull();
      expect(popover).toHaveClass('font-sans');

      await user.click(screen.getByText('Float32 (IEEE 754)'));
      expect(screen.getByRole('dialog')).toBeInTheDocument();
    } finally {
      for (const spy of layout) spy.mockRestore();
    }
  });

  it.each([
    ['above the top of its pane', new DOMRect(300, 20, 18, 14)],
    ['under the console below its pane', new DOMRect(300, 560, 18, 14)],
    ['out of the window as the page scrolls', new DOMRect(300, 820, 18, 14)],
  ])('closes once its tip is scrolled %s', async (_case, scrolledTo) => {
    // jsdom lays nothing out: the pane stands right of the sidebar and above the console of a 1280 × 800 window.
    const pane = new DOMRect(240, 48, 1040, 500);
    let tip = new DOMRect(300, 200, 18, 14);
    const layout = vi
      .spyOn(HTMLElement.prototype, 'getBoundingClientRect')
      .mockImplementation(function (this: HTMLElement) {
        return this.dataset.testid === 'pane' ? pane : tip;
      });
    vi.stubGlobal('innerWidth', 1280);
    vi.stubGlobal('innerHeight', scrolledTo.top > 800 ? 800 : 1000);
    try {
      const user = userEvent.setup();
      render(
        <div data-testid="pane" style={{ overflow: 'auto' }}>
          <label>
            Parity
            <HelpTip topic="parity" />
          </label>
        </div>,
      );
      const scroller = scrolledTo.top > 800 ? document : screen.getByTestId('pane');
      await user.click(screen.getByRole('button'));
      tip = new DOMRect(300, 150, 18, 14);
      fireEvent.scroll(scroller);
      expect(screen.getByRole('dialog')).toHaveStyle({ top: '150px' });

      tip = scrolledTo;
      fireEvent.scroll(scroller);
      expect(screen.queryByRole('dialog')).not.toBeInTheDocument();
      expect(screen.getByRole('button')).toHaveAttribute('aria-expanded', 'false');
      tip = new DOMRect(300, 200, 18, 14);
      fireEvent.scroll(scroller);
      expect(screen.queryByRole('dialog')).not.toBeInTheDocument();
      await user.click(screen.getByRole('button'));
      expect(screen.getByRole('dialog')).toBeInTheDocument();
    } finally {
      layout.mockRestore();
    }
  });
});
