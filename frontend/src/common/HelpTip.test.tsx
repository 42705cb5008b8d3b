import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it } from 'vitest';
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
});
