#!/usr/bin/env python3
"""Checks that the core's sine is correctly rounded on every angle the
drawings can take, against a sine computed here with integers.

    check-sines.py [EMULATOR...] SINE_VALUES

SINE_VALUES prints lines of a phase d and "angle sine" pairs (SineValues.cpp);
EMULATOR runs it where it is a Windows program (wine-run) or a web one
(node and its options). The reference
needs no library: pi from Machin's formula, the argument reduced by pi / 2
and the Taylor series summed in fixed point with 1200 fraction bits, then
rounded to the nearest double by exact rational division. Prints each
angle whose sine is not the correctly rounded one and exits 1 on any.
"""
import struct
import subprocess
import sys
from fractions import Fraction

BITS = 1200  # finer than the smallest subnormal, 2^-1074
ONE = 1 << BITS
SLACK = 1 << 16  # far above the fixed-point error, far below half a unit of a double


def arctan_of_inverse(x):
    """atan(1 / x) in fixed point."""
    power = ONE // x
    total = power
    k = 1
    while power:
        power //= x * x
        total += -(power // (2 * k + 1)) if k % 2 else power // (2 * k + 1)
        k += 1
    return total


PI = 16 * arctan_of_inverse(5) - 4 * arctan_of_inverse(239)


def exact_sine(x):
    """The double nearest to sin(x), or None when it is too close to call."""
    fraction = Fraction(x)
    assert ONE % fraction.denominator == 0, "argument finer than the fixed point"
    fixed = fraction.numerator * (ONE // fraction.denominator)
    half_pi = PI // 2
    n = (2 * fixed + half_pi) // (2 * half_pi)
    r = fixed - n * half_pi
    # sin r or cos r by the series, as the quadrant asks.
    # Each term is the one before times -r^2 / ((m + 1)(m + 2)), m the power
    # of r in the one before.
    power = 1 if n % 2 == 0 else 0
    term = r if power else ONE
    total = term
    while term:
        term = -(term * r // ONE * r // ONE) // ((power + 1) * (power + 2))
        total += term
        power += 2
    if n % 4 >= 2:
        total = -total
    if total == 0:  # x is 0: the sine is x itself, sign and all
        return x
    low = float(Fraction(total - SLACK, ONE))
    high = float(Fraction(total + SLACK, ONE))
    return low if low == high else None


def double(hex_bits):
    return struct.unpack(">d", bytes.fromhex(hex_bits))[0]


def main():
    if len(sys.argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    output = subprocess.run(sys.argv[1:], stdout=subprocess.PIPE, check=True).stdout
    lines = output.decode().splitlines()
    wrong, checked = [], 0
    for line in lines:
        d, *pairs = line.split()
        for angle_bits, sine_bits in zip(pairs[0::2], pairs[1::2]):
            angle, sine = double(angle_bits), double(sine_bits)
            want = exact_sine(angle)
            checked += 1
            if want is None:
                wrong.append(f"{d} degrees: sin({angle!r}) is too close to a halfway point to call")
            elif struct.pack(">d", want) != struct.pack(">d", sine):
                wrong.append(f"{d} degrees: sin({angle!r}) = {sine!r}, correctly rounded {want!r}")
    if len(lines) != 719:
        wrong.append(f"{len(lines)} lines, not one a phase from -359 to 359")
    for line in wrong:
        print(line)
    print(f"{checked - len(wrong)} of {checked} sines correctly rounded")
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
