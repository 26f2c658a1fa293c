#!/usr/bin/env python3
"""The same job done the way a user would otherwise do it: a correlated normal
sample, its coefficient, the least-squares line, N hollow markers and the
line in a 1280 x 900 PNG.

usage: job.py N R OUT.png [scatter|plot]
"""
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402


def main() -> None:
    n, r, out = int(sys.argv[1]), float(sys.argv[2]), sys.argv[3]
    mode = sys.argv[4] if len(sys.argv) > 4 else "scatter"
    rng = np.random.default_rng(1)
    x = rng.standard_normal(n)
    y = rng.standard_normal(n) * np.sqrt(1 - r * r) + r * x
    coef = np.corrcoef(x, y)[0, 1]
    a, b = np.polyfit(x, y, 1)
    fig = plt.figure(figsize=(12.8, 9.0), dpi=100)
    ax = fig.add_axes([0, 0, 1, 1])
    ax.set_xlim(-3.5 * 1.6, 3.5 * 1.6)
    ax.set_ylim(-4, 4)
    ax.axhline(0, color="black", linewidth=2)
    ax.axvline(0, color="black", linewidth=2)
    if mode == "plot":
        ax.plot(x, y, "o", markerfacecolor="none", markeredgecolor="black", markersize=4)
    else:
        ax.scatter(x, y, s=16, facecolors="none", edgecolors="black", linewidths=1)
    xs = np.array([-3.0, 3.0])
    ax.plot(xs, a * xs + b, color="red", linewidth=2)
    ax.set_title(f"R = {coef:.5g}   a = {a:.9g}   b = {b:.9g}")
    fig.savefig(out)


if __name__ == "__main__":
    main()
