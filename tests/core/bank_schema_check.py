#!/usr/bin/env python3
"""The JSON Schema of the bank format (docs/banque.schema.json), which an editor uses to complete and
check keys while an author types: it must accept the shipped bank, the example and the template, and
refuse the slips it is there to catch. Skips (77) where the jsonschema module is not installed."""
import copy
import json
import sys

try:
    import jsonschema
except ImportError:
    print("jsonschema absent : test sauté")
    sys.exit(77)

schema_path, *banks = sys.argv[1:]
with open(schema_path, encoding="utf-8") as f:
    schema = json.load(f)
jsonschema.Draft202012Validator.check_schema(schema)
validator = jsonschema.Draft202012Validator(schema)

failures = []
for path in banks:
    with open(path, encoding="utf-8") as f:
        bank = json.load(f)
    for error in validator.iter_errors(bank):
        failures.append(f"{path}: {list(error.absolute_path)}: {error.message}")

# Slips of a hand-written bank, each of which the schema must flag where the author types it.
with open(banks[-1], encoding="utf-8") as f:
    template = json.load(f)
first = next(iter(template["items"]))


def slipped(edit):
    bank = copy.deepcopy(template)
    edit(bank, bank["items"][first])
    return bank


slips = {
    "misspelt optional key": lambda b, it: it.update({"levier": "Autorité"}),
    "no decoy": lambda b, it: it.update({"decoys": []}),
    "nine decoys": lambda b, it: it.update({"decoys": [f"Leurre {k}" for k in range(9)]}),
    "power on another scale": lambda b, it: it.update({"power": 35}),
    "difficulty past the scale": lambda b, it: it.update({"difficulty": 8}),
    "no stats": lambda b, it: it.pop("stats"),
    "verdict misspelt": lambda b, it: it["shown"].update({"verdict": "leaked"}),
    "date day first": lambda b, it: it["shown"].update({"date": "10/02/2026"}),
    "schema 3": lambda b, it: b["meta"].update({"schema": 3}),
    "identifier that climbs out of the save folder": lambda b, it: b["meta"].update({"id": "../../reglages"}),
    "identifier with capitals and a space": lambda b, it: b["meta"].update({"id": "Maths 3e"}),
    "identifier past its length": lambda b, it: b["meta"].update({"id": "a" * 41}),
    "neither prompt nor turns": lambda b, it: it.pop("prompt"),
}
for name, edit in slips.items():
    if validator.is_valid(slipped(edit)):
        failures.append(f"the schema lets pass: {name}")

for line in failures:
    print(line)
sys.exit(1 if failures else 0)
