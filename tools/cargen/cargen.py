#!/usr/bin/env python3
"""cargen: writes the car meshes and car prefabs from the tables below.

    tools/cargen/cargen.py [CONTENT_DIR]

Cars face +z, stand on y = 0 and are about 4.4 long. Every body style shares
the cabin, so glass and seats fit whichever body a car wears; the styles differ
in what is in front of and behind it. Each style has a burnt twin: lower roof,
bent bonnet. The output is deterministic (sorted keys, fixed layout).
"""
import json
import os
import sys

CONTENT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "content")

# ---- meshes ---------------------------------------------------------------


def box(pos, scale, rot=(0, 0, 0)):
    return {"mesh": "box", "position": list(pos), "scale": list(scale), "rotation": list(rot)}


def cyl(pos, scale, rot=(0, 0, 90)):
    return {"mesh": "cylinder", "position": list(pos), "scale": list(scale), "rotation": list(rot)}


CABIN = box((0, 1.22, -0.15), (1.62, 0.56, 2.0))
BURNT_CABIN = box((0, 1.12, -0.15), (1.58, 0.42, 1.95), (2, 0, -3))

STYLES = {
    # lower body, then what sits on it; each for the intact and the burnt body
    "sedan": (
        [box((0, 0.68, 0), (1.8, 0.56, 4.4)), CABIN],
        [box((0, 0.62, 0), (1.78, 0.5, 4.3), (0, 0, 2)), box((0, 0.95, 1.6), (1.7, 0.1, 1.1), (-12, 0, 0)), BURNT_CABIN],
    ),
    "hatchback": (
        [box((0, 0.68, 0.3), (1.76, 0.56, 3.7)), CABIN, box((0, 1.05, -1.3), (1.6, 0.5, 0.5), (-20, 0, 0))],
        [box((0, 0.62, 0.3), (1.74, 0.5, 3.6), (0, 0, -2)), BURNT_CABIN],
    ),
    "van": (
        [box((0, 0.72, 0.1), (1.9, 0.64, 4.6)), CABIN, box((0, 1.45, -1.25), (1.9, 1.5, 2.1))],
        [box((0, 0.66, 0.1), (1.88, 0.58, 4.5)), BURNT_CABIN, box((0, 1.3, -1.25), (1.86, 1.25, 2.05), (0, 0, 3))],
    ),
    "pickup": (
        [box((0, 0.7, 0.1), (1.84, 0.6, 4.8)), CABIN, box((-0.87, 1.15, -1.75), (0.1, 0.35, 1.6)),
         box((0.87, 1.15, -1.75), (0.1, 0.35, 1.6)), box((0, 1.15, -2.45), (1.84, 0.35, 0.1))],
        [box((0, 0.64, 0.1), (1.82, 0.54, 4.7), (0, 0, 2)), BURNT_CABIN, box((0.8, 1.0, -1.75), (0.1, 0.3, 1.5), (0, 0, 15))],
    ),
}

DOOR = [box((0, 0, 0), (0.06, 0.5, 0.95))]
DOOR_BURNT = [box((0, -0.02, 0), (0.06, 0.46, 0.92), (4, 6, 3))]
WHEEL = [cyl((0, 0, 0), (0.68, 0.12, 0.68)), cyl((0, 0, 0), (0.36, 0.13, 0.36))]
WHEEL_BURNT = [cyl((0, 0, 0), (0.44, 0.1, 0.44))]

COLOURS = {
    "red": [0.70, 0.16, 0.13], "blue": [0.17, 0.33, 0.58], "yellow": [0.90, 0.74, 0.24],
    "white": [0.86, 0.86, 0.82], "green": [0.22, 0.44, 0.28], "black": [0.12, 0.12, 0.14],
    "grey": [0.50, 0.52, 0.54], "orange": [0.86, 0.44, 0.14],
}
BURNT = {"color": [0.10, 0.09, 0.085]}
GLASS = {"color": [0.16, 0.22, 0.28]}
TYRE = {"color": [0.08, 0.08, 0.08]}

# The looks a path or parked car draws from: every style, two colours each.
LOOKS = [("sedan", "blue"), ("sedan", "red"), ("hatchback", "yellow"), ("hatchback", "green"),
         ("van", "white"), ("van", "grey"), ("pickup", "orange"), ("pickup", "black")]


def write(path, data):
    full = os.path.join(CONTENT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(data, f, indent=1, sort_keys=False)
        f.write("\n")


def meshes():
    for style, (intact, burnt) in STYLES.items():
        write(f"mesh/Cars/{style}_body.mesh.json", {"parts": intact})
        write(f"mesh/Cars/{style}_body_burnt.mesh.json", {"parts": burnt})
    write("mesh/Cars/door.mesh.json", {"parts": DOOR})
    write("mesh/Cars/door_burnt.mesh.json", {"parts": DOOR_BURNT})
    write("mesh/Cars/wheel.mesh.json", {"parts": WHEEL})
    write("mesh/Cars/wheel_burnt.mesh.json", {"parts": WHEEL_BURNT})

# ---- objects ----------------------------------------------------------------


def obj(name, pos=(0, 0, 0), comps=None, children=None, **extra):
    o = {"name": name, "position": list(pos)}
    o.update(extra)
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def renderer(mesh, material):
    return {"type": "MeshRenderer", "mesh": mesh, "material": material}


def look_sets(looks):
    """The body records under "bodies", one per look."""
    sets = []
    for style, colour in looks:
        normal = {"type": "CarConteinerMeshCity", "body": f"mesh/Cars/{style}_body", "mat": {"color": COLOURS[colour]}}
        burnt = {"type": "CarConteinerMeshCityExplosiv", "mat": BURNT, "body": f"mesh/Cars/{style}_body_burnt"}
        for part in ("doorLeft", "doorRight", "doorLeftBack", "doorRightBack"):
            normal[part] = "mesh/Cars/door"
            burnt[part] = "mesh/Cars/door_burnt"
        for k in range(1, 5):
            normal[f"wheele_{k}"] = "mesh/Cars/wheel"
            burnt[f"wheele_{k}"] = "mesh/Cars/wheel_burnt"
        sets.append(obj(f"{style}_{colour}", comps=[normal, burnt]))
    return obj("bodies", children=sets)


WHEELS = {"wheel_FR": (0.86, 1.42), "wheel_FL": (-0.86, 1.42), "wheel_RR": (0.86, -1.42), "wheel_RL": (-0.86, -1.42)}
DOORS = {"door_L": (-0.93, 0.35), "door_R": (0.93, 0.35), "door_LB": (-0.93, -0.62), "door_RB": (0.93, -0.62)}


def smoke():
    return obj("Car_race_smoke", (0, 1.0, 1.6), [{
        "type": "ParticleSystem", "playOnAwake": False, "loop": True, "duration": 1, "startLifetime": 2.2,
        "startSpeed": 1.2, "startSize": 0.7, "startColor": [0.25, 0.25, 0.26, 0.8], "endColor": [0.6, 0.6, 0.6, 0],
        "colorOverLifetime": True, "endSizeMultiplier": 3, "emissionRate": 14, "shape": "Cone", "shapeAngle": 15,
        "shapeRadius": 0.3, "gravityModifier": -0.05, "simulationSpace": "World"}], rotation=[-90, 0, 0])


def explosion():
    """Fireball, then flames and smoke that keep going over the wreck for a while."""
    fire = obj("fire", (0, 0, 0), [{
        "type": "ParticleSystem", "playOnAwake": False, "loop": False, "duration": 12, "startLifetime": 0.9,
        "startSpeed": 1.6, "startSize": 0.9, "startColor": [1.0, 0.55, 0.12, 1], "endColor": [0.9, 0.2, 0.05, 0],
        "colorOverLifetime": True, "endSizeMultiplier": 0.4, "emissionRate": 30, "shape": "Cone", "shapeAngle": 20,
        "shapeRadius": 0.7, "gravityModifier": -0.1, "simulationSpace": "World", "material": {"color": [1, 1, 1], "unlit": True}}],
        rotation=[-90, 0, 0])
    smoke_after = obj("smoke", (0, 0.6, 0), [{
        "type": "ParticleSystem", "playOnAwake": False, "loop": False, "duration": 14, "startLifetime": 3.5,
        "startSpeed": 1.5, "startSize": 1.2, "startColor": [0.12, 0.12, 0.12, 0.85], "endColor": [0.4, 0.4, 0.4, 0],
        "colorOverLifetime": True, "endSizeMultiplier": 4, "emissionRate": 10, "shape": "Cone", "shapeAngle": 18,
        "shapeRadius": 0.6, "gravityModifier": -0.04, "simulationSpace": "World"}], rotation=[-90, 0, 0])
    return obj("Explosion", (0, 0.9, 0), [{
        "type": "ParticleSystem", "playOnAwake": False, "loop": False, "duration": 0.4, "startLifetime": 0.8,
        "startSpeed": 7, "startSize": 1.6, "startColor": [1.0, 0.62, 0.18, 1], "endColor": [0.5, 0.1, 0.02, 0],
        "colorOverLifetime": True, "endSizeMultiplier": 2.2, "emissionRate": 0, "burstCount": 60, "shape": "Sphere",
        "shapeRadius": 0.8, "gravityModifier": -0.3, "simulationSpace": "World", "material": {"color": [1, 1, 1], "unlit": True}}],
        [fire, smoke_after])


# Layer of the car's own solid shape: bullets fly through it to the parts that answer them.
SHAPE_LAYER = 30


def shadow():
    """A soft dark patch on the road under the car, so it sits on the ground at scope distance."""
    return obj("Shadow", (0, 0.03, 0.05), [renderer("quad", {"color": [1, 1, 1, 1], "texture": "textures/blob_shadow",
                                                             "unlit": True, "transparent": True})],
               rotation=[90, 0, 0], scale=[2.5, 5.0, 1])


def part_body():
    """Parts the bullet must name are bodies of their own (a hit names the body), and
    triggers, so that they never push against the car they sit in."""
    return {"type": "Rigidbody", "isKinematic": True, "useGravity": False}


def glass(name, pos, scale, breakable=True):
    """A pane: drawn and, on cars that can be wrecked, breakable and found by blasts (tag "car")."""
    comps = [renderer("box", GLASS)]
    if breakable:
        # A mesh collider, which the pane drops when it breaks, so shots pass the broken glass.
        corners = [[x, y, z] for x in (-0.5, 0.5) for y in (-0.5, 0.5) for z in (-0.5, 0.5)]
        comps += [{"type": "MeshCollider", "convex": True, "isTrigger": True, "vertices": corners,
                   "triangles": [0, 1, 2]}, part_body(), {"type": "WindowsCrash", "crask": "quad"}]
    return obj(name, pos, comps, tag="car" if breakable else "Untagged", scale=list(scale))


def hit_box(name, pos, size):
    return obj(name, pos, [{"type": "BoxCollider", "isTrigger": True, "size": list(size)}, part_body()], tag="car")


def shape_box(name, pos, size, tag="car"):
    return obj(name, pos, [{"type": "BoxCollider", "size": list(size)}], tag=tag, layer=SHAPE_LAYER)


def car(name, looks, root_comps, colliders, extra_children=(), tag="Untagged", root_collider=None, breakable=True,
        riders_face_back=False):
    style, colour = looks[0]
    kids = [obj("body", comps=[renderer(f"mesh/Cars/{style}_body", {"color": COLOURS[colour]})])]
    for d, (x, z) in DOORS.items():
        door_glass = glass("window_" + d, (0, 0.55, 0), (0.04, 0.42, 0.8), breakable=False)
        kids.append(obj(d, (x, 0.78, z), [renderer("mesh/Cars/door", {"color": COLOURS[colour]}),
                                          {"type": "BoxCollider", "enabled": False, "size": [0.06, 0.5, 0.95]}],
                        [door_glass]))
    for w, (x, z) in WHEELS.items():
        kids.append(obj(w, (x, 0.34, z), [renderer("mesh/Cars/wheel", TYRE),
                                          {"type": "TwistObject", "axis": "x", "_speedRotation": 12}]))
    # Riders of a chase car sit facing back, at the hero behind: their "front" pane is the rear one.
    front, back = ("window_B", "window_FC") if riders_face_back else ("window_FC", "window_B")
    kids += [glass(front, (0, 1.22, 0.87), (1.5, 0.46, 0.04), breakable),
             glass(back, (0, 1.22, -1.17), (1.5, 0.46, 0.04), breakable)]
    kids.append(obj("collider", children=colliders))
    kids += [smoke(), explosion(), obj("middleBoom", (0, 0.2, 0)), obj("leftWhileBoom", (-0.9, 0.1, 1.4)),
             obj("rightWhileBoom", (0.9, 0.1, 1.4))]
    kids += list(extra_children)
    kids.append(shadow())
    kids.append(look_sets(looks))
    comps = [{"type": "Rigidbody", "mass": 1000, "isKinematic": True}]
    if root_collider:
        comps.append(root_collider)
    comps += root_comps + [{"type": "CarSwicherCity", "_allBody": [f"bodies/{s}_{c}" for s, c in looks]}]
    return obj(name, comps=comps, children=kids, tag=tag)


def shootable_colliders():
    """The body's hit box and the floor, roof and wheel arches a car has."""
    # The lower body only: a shot through the glass reaches the people inside.
    return [hit_box("forShotRB", (0, 0.68, 0), (1.84, 0.66, 4.4))] + car_shape()


def car_shape():
    """The solid shape the body has once it is thrown: floor, roof, wheel arches."""
    return [shape_box("flor", (0, 0.7, 0), (1.76, 0.56, 4.3)),
            shape_box("krisha", (0, 1.22, -0.15), (1.6, 0.5, 1.9)),
            obj("whellColl", children=[shape_box("FL", (-0.86, 0.34, 1.42), (0.3, 0.66, 0.66)),
                                       shape_box("FR", (0.86, 0.34, 1.42), (0.3, 0.66, 0.66))])]


def getaway_colliders():
    """Hit box, the floor, roof and wheel arches a getaway car loses when it goes up."""
    return [hit_box("forShotRB", (0, 0.68, 0), (1.84, 0.66, 4.4))] + car_shape()


def chase_colliders():
    """What a chase car answers to: its "motor" and two front wheels; "right" shields the leaning passenger."""
    return [obj("hood", children=[hit_box("motor", (0, 0.85, 1.6), (1.7, 0.6, 1.1))]),
            obj("whellHit", children=[hit_box("leftWheel", (-0.86, 0.34, 1.42), (0.34, 0.72, 0.72)),
                                      hit_box("rightWheel", (0.86, 0.34, 1.42), (0.34, 0.72, 0.72))]),
            shape_box("right", (0.93, 1.1, 0.2), (0.1, 0.5, 1.8))] + car_shape()


def seats(driver="prefab/Bandits/bandit_pistol", passenger="prefab/Bandits/bandit_rifle"):
    """The seats, each with its bandit (the first child of a seat is its rider)."""
    crew = lambda prefab, name: {"prefab": prefab, "name": name}
    return obj("BanditCont", children=[obj("driver", children=[crew(driver, "Bandit_driver")]),
                                       obj("passanger", children=[crew(passenger, "Bandit_passanger")])])


def hull():
    """The thrown body's own shape, which outlives the colliders the car sheds."""
    return shape_box("hull", (0, 0.9, 0), (1.8, 1.0, 4.3), tag="Untagged")


def crash_colliders():
    """A roaming car is hit through its "motor": the bullet goes on through it."""
    return [obj("hull", children=[hit_box("motor", (0, 0.9, 0), (1.84, 1.1, 4.4))])] + car_shape()


def prefabs():
    # Walkers go round a parked car.
    write("prefab/Cars/Car_parked.prefab.json", car(
        "Car_parked", LOOKS, [{"type": "CarIdle", "_explosiv": "Explosion"},
                              {"type": "NavMeshSurfaceSource", "walkable": False, "center": [0, 0.8, 0], "size": [1.9, 1.6, 4.4]}],
        shootable_colliders()))
    # The hit box is the car itself: the bullet looks for "city_bezier" in the name.
    write("prefab/Cars/Car_city_bezier.prefab.json", car(
        "Car_city_bezier", LOOKS, [{"type": "CarCityBezier"}, {"type": "CarPushObject"}], [], breakable=False,
        root_collider={"type": "BoxCollider", "size": [1.84, 1.3, 4.4], "center": [0, 0.95, 0]}))
    write("prefab/Cars/Car_city_tween.prefab.json", car(
        "Car_city_tween", LOOKS, [{"type": "CarForCity"}, {"type": "CarPushObject"}], [], breakable=False,
        root_collider={"type": "BoxCollider", "size": [1.84, 1.3, 4.4], "center": [0, 0.95, 0]}))
    crash = {"type": "CarMeshSwisher", "crash": "mesh/Cars/sedan_body_burnt", "mat": BURNT,
             "crashDors": ["mesh/Cars/door_burnt", "mesh/Cars/door_burnt", "mesh/Cars/door_burnt"],
             "crashWhile": ["mesh/Cars/wheel_burnt"] * 4}
    write("prefab/Cars/Car_crash.prefab.json", car(
        "Car_crash", [("sedan", "black")], [crash, {"type": "CarDriver"}], crash_colliders()))


def bandit_prefabs():
    # The getaway car: riders are put on its seats by the level; they step out at the points.
    helper = {"type": "CarBanditHelper", "_explosiv": "Explosion"}
    seats_comp = {"type": "EnemyConteiner", "_explosiv": "Explosion", "ld": "door_L", "rd": "door_R",
                  "_drivePoint": [-0.45, -0.3, 0.05], "_passangerPoint": [0.45, -0.3, 0.05]}
    write("prefab/Cars/Car_bandit.prefab.json", car(
        "Car_bandit", [("sedan", "black"), ("sedan", "grey")], [helper, seats_comp], getaway_colliders(),
        extra_children=[seats(), obj("LendPoint", (-2.4, 0, 0.3)), obj("RendPoint", (2.4, 0, 0.3)), hull()]))
    # A chase car of the drive levels: "race" in the name is what makes it one.
    race = {"type": "CarForCity_v2", "_explosiv": "Explosion"}
    crash = {"type": "CarMeshSwisher", "crash": "mesh/Cars/sedan_body_burnt", "mat": BURNT,
             "crashDors": ["mesh/Cars/door_burnt", "mesh/Cars/door_burnt", "mesh/Cars/door_burnt"],
             "crashWhile": ["mesh/Cars/wheel_burnt"] * 4}
    race_seats = {"type": "EnemyConteinerRace", "_drivePoint": [-0.45, -0.3, 0.05], "_passangerPoint": [0.95, 0.25, 0.05]}
    write("prefab/Cars/Car_race.prefab.json", car(
        "Car_race", [("sedan", "red"), ("hatchback", "green"), ("pickup", "black")], [race, crash, race_seats],
        chase_colliders(), extra_children=[seats(), hull()], riders_face_back=True))
    # The hero's car: the level controller sits in it.
    write("prefab/Cars/Car_hero.prefab.json", car(
        "Car_hero", [("pickup", "white")], [{"type": "CarForCity_v2", "_explosiv": "Explosion"}], car_shape(),
        extra_children=[hull()], breakable=False))


if __name__ == "__main__":
    meshes()
    prefabs()
    bandit_prefabs()
