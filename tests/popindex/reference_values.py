#!/usr/bin/env python3
# The reference values of magnitude_model_test.cpp and shower_estimate_test.cpp, worked out
# apart from the C++ code: every sum in 40-digit decimal arithmetic, straight from the formulas.
#   p(x) = 1 - exp(-z(x + 0.5)) for x > -0.5, else 0
#   z(u) = 0.0037 u + 0.0019 u^2 + 0.00271 u^3 + 0.0009 u^4
#   model magnitudes k: -0.5 < L - k <= 50, weights r^k p(L - k)
from decimal import Decimal as D, getcontext

getcontext().prec = 40


def p(x):
    x = D(str(x))
    if x <= D("-0.5"):
        return D(0)
    u = x + D("0.5")
    z = D("0.0037") * u + D("0.0019") * u**2 + D("0.00271") * u**3 + D("0.0009") * u**4
    return 1 - (-z).exp()


def magnitudes(L):
    L = D(str(L))
    return [k for k in range(-200, 200) if D("-0.5") < L - k <= 50]


def weights(r, L):
    return {k: D(str(r)) ** k * p(D(str(L)) - k) for k in magnitudes(L)}


def moments(r, L):
    w = weights(r, L)
    total = sum(w.values())
    mean = sum(k * x for k, x in w.items()) / total
    variance = sum((k - mean) ** 2 * x for k, x in w.items()) / total
    return mean, variance


def share(r, L, k):
    w = weights(r, L)
    return w.get(k, D(0)) / sum(w.values())


def fit(counts, L):
    """counts: {magnitude: n}; the r whose model mean is the observed mean, and sigma_r."""
    used = {k: n for k, n in counts.items() if k in magnitudes(L)}
    N = D(str(sum(used.values())))
    mean = sum(D(str(n)) * k for k, n in used.items()) / N
    low, high = D("1.05"), D("10")
    for _ in range(80):
        middle = (low + high) / 2
        if moments(middle, L)[0] < mean:
            low = middle
        else:
            high = middle
    r = (low + high) / 2
    return float(N), float(r), float(r / (N * moments(r, L)[1]).sqrt())


if __name__ == "__main__":
    for x in [-0.49, -0.4, 0.0, 0.2, 0.5, 1.0, 1.2, 2.0, 3.5, 5.0, 7.0, 10.0]:
        print("p(%g) = %.15g" % (x, p(x)))
    for r, L in [(1.05, 6.2), (1.8, 5.5), (2.0, 6.0), (2.0, 3.0), (2.2, 6.2), (2.5, 6.5),
                 (3.0, 5.5), (3.0, 6.2), (10, 6.2)]:
        m, v = moments(r, L)
        print("r = %g, L = %g: mean %.15g, variance %.15g" % (r, L, m, v))
    for r, L, k in [(2.2, 6.2, 6), (2.2, 6.2, 3), (2.2, 6.2, -43), (3.0, 5.5, 5), (3.0, 5.5, 0)]:
        print("share r = %g, L = %g, k = %d: %.15g" % (r, L, k, share(r, L, k)))
    for r, L, N in [(2.2, 6.2, 100), (1.8, 5.5, 2500), (3.0, 6.2, 37.5)]:
        print("sigma r = %g, L = %g, N = %g: %.15g" % (r, L, N, D(str(r)) / (D(str(N)) * moments(r, L)[1]).sqrt()))
    # The first section of the demo: PER and SPO at L = 6.2.
    per = dict(zip(range(-3, 7), [1, 1, 2.5, 4, 2.5, 7.5, 8.5, 6, 4, 1]))
    spo = dict(zip(range(-3, 7), [0, 0, 0, 0, 0, 3.5, 5, 3.5, 1, 1]))
    print("demo AAA PER: N, r, sigma =", fit(per, 6.2))
    print("demo AAA SPO: N, r, sigma =", fit(spo, 6.2))
    # A shower with meteors fainter than L + 0.5 at L = 5.2: 6 and 7 are left out.
    faint = dict(zip(range(0, 8), [1, 2, 3.5, 5, 6.5, 4, 2, 1]))
    print("left-out case: N, r, sigma =", fit(faint, 5.2))
