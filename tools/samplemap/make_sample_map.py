#!/usr/bin/env python3
"""Generates the map files the program folder ships: the sample map "Sample Mifflin" (.bmp, .ini,
.sca, .bin, .dat), the template "Default Map.ini" and "Default scales.sca".

The picture is drawn by GMT in a linear longitude/latitude projection, so that pixel column and
row are linear in longitude and latitude and the map's two reference points (its corners) give
every pixel's position exactly. Run: python3 make_sample_map.py [output folder] (default: data/).
Needs Debian's gmt, gmt-gshhg, gmt-dcw and ghostscript; the normal build does not.
"""
import csv
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
MAP = "Sample Mifflin"

# Picture extent (degrees) and size (pixels at 100 dpi).
WEST, EAST, SOUTH, NORTH = -78.5, -76.7, 40.15, 41.25
WIDTH_PX, HEIGHT_PX = 1200, 968
DPI = 100

LAND = "250/247/232"
RIVER = "40/90/200"
RIDGE = "130/90/50"


def run(args, cwd, stdin=None):
    subprocess.run(args, cwd=cwd, input=stdin, text=True, check=True)


def read_rows(name):
    with open(os.path.join(HERE, name), newline="") as f:
        return [r for r in csv.reader(f) if r and not r[0].startswith("#")]


def draw_bitmap(out_path):
    width_in, height_in = WIDTH_PX / DPI, HEIGHT_PX / DPI
    region = f"-R{WEST}/{EAST}/{SOUTH}/{NORTH}"
    proj = f"-JX{width_in}i/{height_in}i"
    with tempfile.TemporaryDirectory() as work:
        ps = os.path.join(work, "map.ps")
        # The page is exactly the map, so the picture has the map's size with nothing around it.
        run(["gmt", "set", f"PS_MEDIA={width_in * 72}x{height_in * 72}", "MAP_ORIGIN_X=0",
             "MAP_ORIGIN_Y=0", "PS_PAGE_ORIENTATION=portrait", "FONT_ANNOT_PRIMARY=9p,Helvetica"],
            work)

        def layer(args, stdin=None, first=False, last=False):
            cmd = ["gmt"] + args + [region, proj]
            if not first:
                cmd.append("-O")
            if not last:
                cmd.append("-K")
            with open(ps, "a") as f:
                subprocess.run(cmd, cwd=work, input=stdin, text=True, stdout=f, check=True)

        box = f"{WEST} {SOUTH}\n{EAST} {SOUTH}\n{EAST} {NORTH}\n{WEST} {NORTH}\n"
        layer(["psxy", f"-G{LAND}", "-L"], box, first=True)
        # Graticule every quarter degree, for checking positions by eye.
        grid = ""
        lon = WEST
        while lon <= EAST + 1e-9:
            grid += f">\n{lon:.2f} {SOUTH}\n{lon:.2f} {NORTH}\n"
            lon += 0.25
        lat = 40.25
        while lat <= NORTH + 1e-9:
            grid += f">\n{WEST} {lat:.2f}\n{EAST} {lat:.2f}\n"
            lat += 0.25
        layer(["psxy", "-W0.4p,200/200/200"], grid)
        with open(os.path.join(HERE, "ridges.txt")) as f:
            ridges = f.read()
        layer(["psxy", f"-W1.6p,{RIDGE}"], ridges)
        layer(["pscoast", "-Df", f"-Ia/1.1p,{RIVER}", "-N2/1p,80/80/80,-", "-A0/0/1"])
        # Ridge names beside the middle of each line.
        labels = ""
        for block in ridges.split(">")[1:]:
            lines = [l for l in block.strip().splitlines() if l and not l.startswith("#")]
            name = lines[0].strip()
            pts = [tuple(map(float, l.split())) for l in lines[1:]]
            x, y = pts[len(pts) // 2]
            labels += f"{x} {y + 0.02} 8p,Helvetica-Oblique,{RIDGE} {name}\n"
        layer(["pstext", "-F+f+jBC"], labels)
        towns = read_rows("places.csv")
        layer(["psxy", "-Sc0.07i", "-Gblack"], "".join(f"{r[2]} {r[1]}\n" for r in towns))
        layer(["pstext", "-F+f9p,Helvetica-Bold,black+jBL", "-D0.06i/0.04i"],
              "".join(f"{r[2]} {r[1]} {r[0]}\n" for r in towns))
        rivers = ("-77.12 40.47 Juniata River\n-76.93 40.62 Susquehanna River\n"
                  "-77.30 41.08 West Branch Susquehanna\n")
        layer(["pstext", f"-F+f8p,Helvetica-Oblique,{RIVER}+jBL"], rivers, last=True)
        run(["gmt", "psconvert", ps, "-Tb", f"-E{DPI}", "-Fmap"], work)
        shutil.copyfile(os.path.join(work, "map.bmp"), out_path)


def bmp_size(path):
    with open(path, "rb") as f:
        head = f.read(26)
    return (int.from_bytes(head[18:22], "little", signed=True),
            abs(int.from_bytes(head[22:26], "little", signed=True)))


def write_lines(path, lines):
    with open(path, "wb") as f:
        for line in lines:
            f.write(line.encode("latin-1") + b"\r\n")


def ini_lines(tl_lat, tl_lon, br_lat, br_lon, br_y, br_x, region):
    # The show/hide looks: 1st hides the parameters few pilots read every day, 2nd shows every
    # parameter, 3rd the thermal ones. Rows 12z..14z (before the day starts) are hidden.
    first_look = "111111011011101"
    thermals = "111100000110001"
    rows = "0001111111111111"
    settings = [
        ("mapTLlat", tl_lat), ("mapTLlon", tl_lon), ("mapBRlat", br_lat), ("mapBRlon", br_lon),
        ("mapTLlatYpos", "0"), ("mapTLlonXpos", "0"), ("mapBRlatYpos", br_y),
        ("mapBRlonXpos", br_x), ("GetRegion", region), ("CircleRad", "8"),
        ("MapZuluOffset", "-4"), ("DataFontsize", "7"), ("AddedParameter", "0"),
        ("SliderLeft", "1"), ("SliderTop", "30"), ("TPdiam", "1.5"), ("MapX", "0"),
        ("MapY", "0"), ("HSCols", first_look), ("HSRows", rows),
        ("HSCols1", "1" * 15), ("HSRows1", rows), ("HSCols2", thermals), ("HSRows2", rows),
        ("TPstcol", "65535"), ("TPfsize", "6.5"), ("TPinc", "20"), ("TPdw", "1"),
    ]
    return [f"{k} = {v}" for k, v in settings]


# Default colour scales: per parameter the column-0 note, the three pointer texts, and the
# Min / Middle / Max specs with their gradients, in the parameter's own units.
SCALES = [
    ("Thermal Strength", ("Weak", "Usable", "Strong"), ("100R", "Linear", "300Y", "Linear", "600G")),
    ("BL Top", ("Low", "OK", "High"), ("3000R", "Linear", "5000Y", "Linear", "7000G")),
    ("Critical Height", ("Low", "OK", "High"), ("3000R", "Linear", "5000Y", "Linear", "7000G")),
    ("Height Variability", ("Even", "Varied", "Patchy"), ("500G", "Linear", "1500Y", "Linear", "3000R")),
    ("B/S Ratio", ("Torn", "OK", "Good"), ("4R", "Linear", "7Y", "Linear", "10G")),
    ("Wind Speed", ("Light", "Moderate", "Strong"), ("5G", "Linear", "12Y", "Linear", "20R")),
    ("Wind Direction", ("North", "South", "North"), ("0R", "CCW", "180C", "CCW", "360R")),
    ("Max BL Convergence", ("Sink", "None", "Lift"), ("-100B", "Linear", "0W", "Linear", "100R")),
    ("Max BL RH", ("Dry", "Humid", "Clouded"), ("40G", "Linear", "70Y", "Linear", "95R")),
    ("Cumulus Potential", ("Blue", "Marginal", "Cumulus"), ("-3000R", "Linear", "0Y", "Linear", "3000G")),
    ("Cumulus Cloudbase", ("Low", "OK", "High"), ("2000R", "Linear", "4000Y", "Linear", "6000G")),
    ("CAPE", ("Stable", "Some", "Storms"), ("0G", "Linear", "500Y", "Linear", "1500R")),
    ("BL Depth", ("Shallow", "OK", "Deep"), ("2000R", "Linear", "4000Y", "Linear", "6000G")),
    ("Surface Heating", ("Weak", "OK", "Strong"), ("200R", "Linear", "450Y", "Linear", "700G")),
    ("OD Potential", ("None", "Possible", "Likely"), ("-3000G", "Linear", "0Y", "Linear", "3000R")),
]


def scale_lines():
    lines = []
    for note, texts, specs in SCALES:
        columns = [note, *texts, "Du Zorad Default", *specs] + [""] * 8
        assert len(columns) == 18
        lines.append("\t".join(columns))
    return lines


def dm(value, degree_digits, pos, neg):
    hemi = pos if value >= 0 else neg
    value = abs(value)
    degrees = int(value)
    minutes = (value - degrees) * 60
    if round(minutes, 3) >= 60:
        degrees, minutes = degrees + 1, 0.0
    return f"{degrees:0{degree_digits}d}:{minutes:06.3f}{hemi}"


def turnpoint_lines():
    lines = ["* Turnpoints of the Sample Mifflin map: number,latitude,longitude,elevation,"
             "attributes,name"]
    for number, (name, lat, lon, elev, attrs) in enumerate(read_rows("airfields.csv"), start=1):
        lines.append(f"{number},{dm(float(lat), 2, 'N', 'S')},{dm(float(lon), 3, 'E', 'W')},"
                     f"{elev}F,{attrs},{name},")
    return lines


def main():
    out = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "..", "data"))
    os.makedirs(out, exist_ok=True)
    bmp = os.path.join(out, MAP + ".bmp")
    draw_bitmap(bmp)
    width, height = bmp_size(bmp)
    assert (width, height) == (WIDTH_PX, HEIGHT_PX), (width, height)
    # Reference points at the picture's corners: top-left pixel (0, 0), bottom-right (W, H).
    write_lines(os.path.join(out, MAP + ".ini"),
                ini_lines(f"{NORTH:g}", f"{WEST:g}", f"{SOUTH:g}", f"{EAST:g}", str(height),
                          str(width), "NE"))
    write_lines(os.path.join(out, "Default Map.ini"),
                ini_lines("50", "-125", "24", "-66", "600", "800", "NE"))
    write_lines(os.path.join(out, "Default scales.sca"), scale_lines())
    shutil.copyfile(os.path.join(out, "Default scales.sca"), os.path.join(out, MAP + ".sca"))
    with open(os.path.join(out, MAP + ".bin"), "wb") as f:
        f.write(bytes(544))
    write_lines(os.path.join(out, MAP + ".dat"), turnpoint_lines())


if __name__ == "__main__":
    main()
