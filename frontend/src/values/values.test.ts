import { describe, expect, it } from 'vitest';
import { byteOrders, orderedBytesHex, type ByteOrder } from './byteOrder';
import { decodeFloat32, decodeInt32, decodeUInt32, encodeFloat32, isPlausibleFloat } from './decode';
import { detectByteOrder } from './detectByteOrder';
import { formatFloat } from './formatFloat';
import { toInt16, toUInt16 } from './words';

const smallestSubnormal = 2 ** -149;
const largestSingle = 3.4028234663852886e38;

describe('16-bit words', () => {
  it.each([
    [0, 0, 0],
    [32767, 32767, 32767],
    [32768, -32768, 32768],
    [65535, -1, 65535],
  ])('%i is %i signed and %i unsigned', (word, signed, unsigned) => {
    expect(toInt16(word)).toBe(signed);
    expect(toUInt16(word)).toBe(unsigned);
  });
});

describe('orderedBytesHex', () => {
  it.each<[ByteOrder, string]>([
    ['ABCD', '12 34 56 78'],
    ['CDAB', '56 78 12 34'],
    ['BADC', '34 12 78 56'],
    ['DCBA', '78 56 34 12'],
  ])('gives the pair 0x1234 0x5678 under %s as %s', (order, text) => {
    expect(orderedBytesHex(0x1234, 0x5678, order)).toBe(text);
  });

  it('pads single digits and writes upper case', () => {
    expect(orderedBytesHex(0x0a0b, 0x00ff, 'ABCD')).toBe('0A 0B 00 FF');
  });
});

describe('32-bit decoding', () => {
  it.each<[number, number, ByteOrder, number, number, number]>([
    [0x4366, 0x6666, 'ABCD', Math.fround(230.4), 0x43666666, 0x43666666],
    [0x6666, 0x4366, 'CDAB', Math.fround(230.4), 0x43666666, 0x43666666],
    [0x6643, 0x6666, 'BADC', Math.fround(230.4), 0x43666666, 0x43666666],
    [0x6666, 0x6643, 'DCBA', Math.fround(230.4), 0x43666666, 0x43666666],
    [0xffff, 0xffff, 'ABCD', NaN, -1, 4294967295],
    [0x7f80, 0x0000, 'ABCD', Infinity, 0x7f800000, 0x7f800000],
    [0xff80, 0x0000, 'ABCD', -Infinity, -8388608, 0xff800000],
    [0x8000, 0x0000, 'ABCD', -0, -2147483648, 2147483648],
    [0x0000, 0x0001, 'ABCD', smallestSubnormal, 1, 1],
    [0x7f7f, 0xffff, 'ABCD', largestSingle, 0x7f7fffff, 0x7f7fffff],
    [0x4366, 0x0000, 'CDAB', 17254 * smallestSubnormal, 0x4366, 0x4366],
  ])('the words %i and %i under %s', (first, second, order, float, int32, uint32) => {
    expect(decodeFloat32(first, second, order)).toBe(float);
    expect(decodeInt32(first, second, order)).toBe(int32);
    expect(decodeUInt32(first, second, order)).toBe(uint32);
  });
});

describe('isPlausibleFloat', () => {
  it.each([
    [1e9, false],
    [999999999, true],
    [-999999999, true],
    [-1e9, false],
    [0, true],
    [-0, true],
    [smallestSubnormal, true],
    [NaN, false],
    [Infinity, false],
    [-Infinity, false],
  ])('%d is plausible: %s', (value, plausible) => {
    expect(isPlausibleFloat(value)).toBe(plausible);
  });
});

describe('detectByteOrder', () => {
  it.each<[string, number, number, ByteOrder]>([
    ['a voltage, big-endian', 0x4366, 0x6666, 'ABCD'],
    ['the same under word swap', 0x6666, 0x4366, 'CDAB'],
    ['a zero low word: the subnormal of the word swap is smallest', 0x4366, 0x0000, 'CDAB'],
    ['the same subnormal under two orders: the earlier wins', 0x0001, 0x0001, 'ABCD'],
    ['zero under every order: no candidate', 0x0000, 0x0000, 'ABCD'],
    ['-0 is no candidate, the tiny little-endian value wins', 0x8000, 0x0000, 'DCBA'],
    ['NaN under every order', 0xffff, 0xffff, 'ABCD'],
    ['infinity big-endian, the word swap tiny', 0x7f80, 0x0000, 'CDAB'],
  ])('%s', (_, first, second, order) => {
    expect(detectByteOrder(first, second)).toBe(order);
  });

  it('picks the order whose value is smallest, not the first plausible one', () => {
    // 0x3F80 0x0000 is 1.0 big-endian; its subnormals under CDAB and DCBA are smaller.
    expect(decodeFloat32(0x3f80, 0x0000, 'CDAB')).toBeLessThan(decodeFloat32(0x3f80, 0x0000, 'DCBA'));
    expect(detectByteOrder(0x3f80, 0x0000)).toBe('CDAB');
  });
});

describe('formatFloat', () => {
  it.each([
    [Infinity, '+Inf'],
    [-Infinity, '-Inf'],
    [NaN, 'NaN'],
    [0, '0.0'],
    [-0, '0.0'],
    [1000000, '1.00e+6'],
    [1234567, '1.23e+6'],
    [-4.03e16, '-4.03e+16'],
    [9.5e-3, '9.50e-3'],
    [17254 * smallestSubnormal, '2.42e-41'],
    [smallestSubnormal, '1.40e-45'],
    [largestSingle, '3.40e+38'],
    [Math.fround(0.01), '1.00e-2'],
    [0.01, '0.010'],
    [0.5, '0.500'],
    [Math.fround(3.14159), '3.142'],
    [-5, '-5.000'],
    [Math.fround(230.4), '230.4'],
    [Math.fround(-230.4), '-230.4'],
    [12345.6, '12346'],
    [999999, '999999'],
  ])('%d is shown %s', (value, text) => {
    expect(formatFloat(value)).toBe(text);
  });

  it.each([
    ['just below 10', Math.fround(9.99995), '10.000'],
    ['just below 1000', Math.fround(999.96), '1000.0'],
    ['just below 1e6', Math.fround(999999.6), '1000000'],
    ['just below -10', Math.fround(-9.99995), '-10.000'],
    ['the rounding of the exponent form carries into the exponent', 9996000, '1.00e+7'],
    ['just below 0.01, carried', Math.fround(0.009999), '1.00e-2'],
  ])('rounds after the range is chosen: %s', (_, value, text) => {
    expect(formatFloat(value)).toBe(text);
  });

  it.each([
    [12345.5, '12346'],
    [-12345.5, '-12346'],
    [12344.5, '12345'],
    [1235000, '1.24e+6'],
    [-1125000, '-1.13e+6'],
    [2.5e7, '2.50e+7'],
    [1.0625, '1.063'],
  ])('rounds the exact half %d away from zero: %s', (value, text) => {
    expect(formatFloat(value)).toBe(text);
  });

  it('rounds the exact value of the single, not its shortest decimal', () => {
    // The single nearest 1.0005 is 1.00049996..., below the half.
    expect(formatFloat(Math.fround(1.0005))).toBe('1.000');
    // The single nearest 2.0005 is 2.00049996..., and the one nearest 0.0125 is above it.
    expect(formatFloat(Math.fround(2.0005))).toBe('2.000');
    expect(formatFloat(Math.fround(0.0125))).toBe('0.013');
  });
});

describe('the Float32 write round trip', () => {
  const values = [
    230.4,
    -230.4,
    0,
    -0,
    1,
    0.1,
    smallestSubnormal,
    -smallestSubnormal,
    3e-39,
    1.17549435e-38,
    largestSingle,
    -largestSingle,
    16777217,
    3.4028235e38,
    1e-46,
    Infinity,
    -Infinity,
  ];

  it.each(byteOrders)('decoding what is written under %s gives the nearest single back', (order) => {
    for (const value of values) {
      const [first, second] = encodeFloat32(value, order);
      expect(first).toBeGreaterThanOrEqual(0);
      expect(second).toBeLessThanOrEqual(0xffff);
      expect(Object.is(decodeFloat32(first, second, order), Math.fround(value)), `${value} under ${order}`).toBe(true);
    }
  });

  it.each<[ByteOrder, [number, number]]>([
    ['ABCD', [0x4366, 0x6666]],
    ['CDAB', [0x6666, 0x4366]],
    ['BADC', [0x6643, 0x6666]],
    ['DCBA', [0x6666, 0x6643]],
  ])('writes 230.4 under %s as %j', (order, words) => {
    expect(encodeFloat32(230.4, order)).toEqual(words);
  });

  it('writes NaN as a NaN pattern', () => {
    for (const order of byteOrders) {
      const [first, second] = encodeFloat32(NaN, order);
      expect(decodeFloat32(first, second, order)).toBeNaN();
    }
  });
});
