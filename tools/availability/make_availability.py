#!/usr/bin/env python3
"""Writes data/Availability.txt, the ideal availability times of the provider's forecasts.

Rule (see NOTES.md): the forecast of period P hours valid at Zulu hour V comes from the model run
whose analysis time is V - P, and is ideally on the server DELAY after that analysis time. Times
are told as a Zulu time of day on the forecast date; a run that falls on the day before cannot be
told that way and is left empty (read as midnight: not published for that hour). Hours the program
never requests (13, 14, 16, 17, 19, 20, 22 and 23z) are left empty in every line, so that the
program never expects them.

Usage: make_availability.py [output path]   (default: data/Availability.txt of the source tree)
"""
import os
import sys

PERIODS = [6, 9, 12, 15, 18, 21, 24]          # table rows 1..7
VALID_HOURS = list(range(12, 24)) + [24, 25, 26, 27]  # time indexes 1..16: 12z..23z, 0z..3z next day
DELAY_MINUTES = 120                            # analysis time to ideal availability


def requested(valid_hour):
    """Whether the program ever requests a file of this hour: 0z..3z and 12z, 15z, 18z, 21z."""
    hour = valid_hour % 24
    return hour <= 3 or (12 <= hour <= 23 and hour % 3 == 0)


def ideal_time(period, valid_hour):
    if not requested(valid_hour):
        return ""
    minutes = (valid_hour - period) * 60 + DELAY_MINUTES
    if minutes <= 0 or minutes >= 24 * 60:
        return ""  # not on the forecast date
    return "%d:%02d" % (minutes // 60, minutes % 60)


def table_text():
    heading = "Period\t" + "\t".join("%dz" % (h % 24) for h in VALID_HOURS)
    lines = [heading]
    for period in PERIODS:
        lines.append("%dhr\t" % period + "\t".join(ideal_time(period, v) for v in VALID_HOURS))
    return "\r\n".join(lines) + "\r\n"


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "data", "Availability.txt")
    with open(out, "w", newline="") as f:
        f.write(table_text())


if __name__ == "__main__":
    main()
