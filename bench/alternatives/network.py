# The network file from an edge list "from,to,weight" with a header line, as
# a user would write it in Python: the csv module and a dictionary.
#   python3 network.py edges.csv edges.net
import csv
import sys

ids, names, ties = {}, [], []
with open(sys.argv[1], newline="", encoding="latin-1") as f:
    rows = csv.reader(f)
    next(rows)
    for row in rows:
        ends = []
        for cell in row[:2]:
            key = cell.upper()
            if key not in ids:
                names.append(cell)
                ids[key] = len(names)
            ends.append(ids[key])
        ties.append(f"{ends[0]} {ends[1]} {row[2] or 0}")

with open(sys.argv[2], "w", newline="", encoding="latin-1") as out:
    out.write(f"*Vertices {len(names)}\r\n")
    out.writelines(f'{number} "{name}"\r\n' for number, name in enumerate(names, 1))
    out.write("*Edges\r\n")
    out.writelines(tie + "\r\n" for tie in ties)
