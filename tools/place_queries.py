#!/usr/bin/env python3
"""Birthplaces as users type them, run through one or more builds of the companion.

For each query of tools/place_queries.tsv it asks `zodivex-chart --places QUERY` for the list
(best first) and `zodivex-chart --place QUERY` for the verdict a chart would get, and prints a
Markdown table: the query, what kind of spelling it is, the town meant, and for each build the
first town listed and the verdict. Then the hit rate of each build:

- right: the town meant comes first and --place takes it;
- asked: --place says the query is ambiguous and lists the town meant among its candidates
  (for a query meant to be ambiguous, "?", saying so is the right answer);
- wrong: --place takes another town without a word;
- refused: --place finds nothing (for a town the atlas lacks, "-", that is the right answer).

    tools/place_queries.py --companion before=OLD/zodivex-chart --companion after=NEW/zodivex-chart
"""

import argparse
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def read_queries(path):
    queries = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            query, meant, kind = line.split("\t")[:3]
            queries.append((query, meant, kind))
    return queries


def run(companion, args):
    # An argument vector, never a shell; the C locale, as a script would run it.
    env = dict(os.environ, LC_ALL="C.UTF-8", LANGUAGE="")
    done = subprocess.run([companion] + args, capture_output=True, text=True, env=env)
    return done.returncode, done.stdout, done.stderr.strip()


def first_listed(companion, query):
    code, out, err = run(companion, ["--places", query])
    if code != 0 or not out:
        return None
    fields = out.splitlines()[0].split("\t")
    return fields[0], fields[1], fields[2]


def verdict(companion, query, first, meant):
    """(category, text) for what --place does with the query."""
    code, out, err = run(companion, ["--place", query, "--date", "01/06/2000", "--time", "12.00",
                                     "--zone", "0"])
    name, country = meant.split("|") if "|" in meant else (None, None)
    if code == 0:
        if meant == "?":
            return "wrong", "took the first"
        if meant == "-":
            return "wrong", "took another town"
        if first and first[0] == name and first[2] == country:
            return "right", "took it"
        return "wrong", "took the first"
    if "about equally" in err:
        listed = err.split("about equally", 1)[1]
        if meant == "?" or (name and name in listed and country in listed):
            return "asked", "said ambiguous"
        return "wrong", "said ambiguous, without it"
    if meant == "-":
        return "refused", "refused" + (", with towns nearby" if "nearest towns" in err else "")
    return "refused", "refused"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--companion", action="append", required=True,
                        help="LABEL=PATH of a zodivex-chart to run; give it once for each build")
    parser.add_argument("--queries", default=os.path.join(HERE, "place_queries.tsv"))
    options = parser.parse_args()
    builds = []
    for item in options.companion:
        label, _, path = item.partition("=")
        if not path:
            sys.exit("--companion takes LABEL=PATH")
        builds.append((label, path))

    queries = read_queries(options.queries)
    header = "| query | kind | meant |"
    rule = "|---|---|---|"
    for label, _ in builds:
        header += f" {label}: first listed | {label}: --place |"
        rule += "---|---|"
    print(header)
    print(rule)
    tallies = {label: {"right": 0, "asked": 0, "wrong": 0, "refused": 0, "hits": 0}
               for label, _ in builds}
    for query, meant, kind in queries:
        shown_meant = {"?": "(several)", "-": "(not in the atlas)"}.get(meant, meant.replace("|", ", "))
        row = f"| {query} | {kind} | {shown_meant} |"
        for label, path in builds:
            first = first_listed(path, query)
            category, text = verdict(path, query, first, meant)
            tallies[label][category] += 1
            hit = category in ("right", "asked") or (category == "refused" and meant == "-")
            tallies[label]["hits"] += hit
            first_text = ", ".join(part for part in (first or ()) if part) or "nothing"
            row += f" {first_text} | {'✓' if hit else '✗'} {text} |"
        print(row.replace("||", "| |"))
    print()
    total = len(queries)
    for label, _ in builds:
        t = tallies[label]
        meant_towns = sum(1 for _, meant, _ in queries if meant not in "?-")
        ambiguous = sum(1 for _, meant, _ in queries if meant == "?")
        lacking = sum(1 for _, meant, _ in queries if meant == "-")
        print(f"- {label}: {t['hits']} of {total} as meant ({100 * t['hits'] / total:.0f} %): "
              f"{t['right']} right, {t['asked']} said to be ambiguous, {t['wrong']} wrong "
              f"without a word, {t['refused']} refused, of {total} queries ({meant_towns} towns in "
              f"the atlas, {ambiguous} meant to be ambiguous, {lacking} towns the atlas lacks)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
