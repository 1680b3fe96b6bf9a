#!/usr/bin/env python3
"""Solar longitudes worked out without ERFA, for solar_longitude_test.cpp.

The Sun's true geometric longitude of date from the low-precision solar theory of Meeus
(Astronomical Algorithms, 2nd ed., ch. 25: mean longitude, mean anomaly, equation of the centre;
about 0.01 degrees), brought to the mean equinox of J2000.0 by the general precession in
longitude (0.01397 degrees per year, ch. 25), less the annual aberration (20.4898 arcseconds
divided by the Earth-Sun distance in AU).  No nutation: the J2000.0 ecliptic has none.
"""
import math


def julian_day(y, mo, d, h, mi, s):
    if mo <= 2:
        y, mo = y - 1, mo + 12
    a = y // 100
    b = 2 - a + a // 4
    day = d + (h + (mi + s / 60) / 60) / 24
    return math.floor(365.25 * (y + 4716)) + math.floor(30.6001 * (mo + 1)) + day + b - 1524.5


def solar_longitude_j2000(y, mo, d, h, mi, s):
    # UTC to TT: 32.184 s plus the leap seconds of the year (a second is 0.00001 degrees).
    leap = {1995: 29, 2000: 32, 2016: 36}.get(y, 37)
    jd = julian_day(y, mo, d, h, mi, s) + (32.184 + leap) / 86400
    t = (jd - 2451545.0) / 36525
    l0 = 280.46646 + 36000.76983 * t + 0.0003032 * t * t
    m = math.radians(357.52911 + 35999.05029 * t - 0.0001537 * t * t)
    e = 0.016708634 - 0.000042037 * t - 0.0000001267 * t * t
    c = ((1.914602 - 0.004817 * t - 0.000014 * t * t) * math.sin(m)
         + (0.019993 - 0.000101 * t) * math.sin(2 * m) + 0.000289 * math.sin(3 * m))
    true_longitude = l0 + c
    nu = m + math.radians(c)
    distance = 1.000001018 * (1 - e * e) / (1 + e * math.cos(nu))
    years = (jd - 2451545.0) / 365.25
    return (true_longitude - 0.01397 * years - 20.4898 / 3600 / distance) % 360


if __name__ == "__main__":
    for when in [(2000, 1, 1, 12, 0, 0), (2000, 3, 20, 7, 35, 0), (2000, 6, 21, 1, 48, 0),
                 (2016, 8, 12, 13, 0, 0), (2022, 1, 3, 19, 5, 0), (2023, 12, 14, 18, 0, 0),
                 (2024, 3, 20, 3, 6, 0), (1995, 8, 12, 22, 0, 0)]:
        print(when, f"{solar_longitude_j2000(*when):.4f}")
