#!/usr/bin/env python3
"""Writes assets/scenes/engine-demo.json: a ground with obstacles, 20 wandering agents, a trigger
zone that lights up when an agent enters, and looping tweens. Run again after editing."""
import json
import math
import pathlib

from scene_output import write_or_check

def box(name, pos, size, color, obstacle=True):
    comps = [{"type": "MeshRenderer", "primitive": "box", "color": color}]
    if obstacle:
        comps += [{"type": "NavObstacle", "size": [1, 1, 1]},
                  {"type": "BoxCollider", "size": [1, 1, 1]}]
    return {"name": name, "static": True, "position": pos, "scale": size, "components": comps}

agents = []
for i in range(20):
    a = 2 * math.pi * i / 20
    r = 9 + 3 * (i % 3)
    agents.append({"id": f"agent{i}", "use": "$Agent", "name": f"Agent{i}",
                   "position": [round(r * math.cos(a), 2), 0, round(r * math.sin(a), 2)]})

scene = {
    "name": "Engine demo",
    "templates": {
        "Agent": {
            "name": "Agent", "tag": "Customer",
            "components": [
                {"type": "NavAgent", "speed": 3.0, "angularSpeed": 360, "acceleration": 10,
                 "stoppingDistance": 0.3, "radius": 0.4},
                {"type": "SphereCollider", "center": [0, 0.6, 0], "radius": 0.4},
                {"type": "DemoWanderer", "pause": 0.3},
            ],
            "children": [
                {"name": "Body", "position": [0, 0.6, 0], "scale": [0.7, 0.6, 0.7],
                 "components": [{"type": "MeshRenderer", "primitive": "capsule",
                                 "color": [0.95, 0.45, 0.3, 1]}]},
                {"name": "Head", "position": [0, 1.45, 0], "scale": 0.45,
                 "components": [{"type": "MeshRenderer", "primitive": "sphere",
                                 "color": [1.0, 0.85, 0.7, 1]}]},
            ],
        }
    },
    "objects": [
        {"id": "camera", "name": "Camera", "position": [0, 30, -24], "rotation": [55, 0, 0],
         "components": [{"type": "Camera", "fieldOfView": 50,
                         "backgroundColor": [0.55, 0.78, 0.95, 1]}]},
        {"id": "sun", "name": "Sun", "rotation": [50, -30, 0],
         "components": [{"type": "Light", "intensity": 0.7}]},
        {"name": "Backdrop", "static": True, "position": [0, -0.02, 0], "scale": [10, 1, 10],
         "components": [{"type": "MeshRenderer", "primitive": "plane",
                         "color": [0.38, 0.62, 0.3, 1]}]},
        {"id": "ground", "name": "Ground", "static": True, "scale": [3, 1, 3],
         "components": [{"type": "MeshRenderer", "primitive": "plane",
                         "color": [0.45, 0.75, 0.35, 1]},
                        {"type": "NavSurface", "size": [10, 0, 10]}]},
        {"id": "obstacles", "name": "Obstacles", "children": [
            box("Wall", [0, 1, 5], [8, 2, 1], [0.75, 0.7, 0.65, 1]),
            box("Crate", [-7, 0.75, -4], [1.5, 1.5, 1.5], [0.8, 0.55, 0.3, 1]),
            box("Block", [7, 1, -6], [3, 2, 3], [0.6, 0.6, 0.75, 1]),
            box("Pillar", [-4, 1.5, 9], [1, 3, 1], [0.7, 0.7, 0.7, 1]),
        ]},
        {"id": "zone", "name": "Zone", "position": [0, 0.05, -2], "scale": [6, 0.1, 6],
         "components": [
             {"type": "BoxCollider", "isTrigger": True, "size": [1, 20, 1]},
             {"type": "MeshRenderer", "primitive": "box", "color": [0.35, 0.6, 0.95, 0.6],
              "castShadows": False},
             {"type": "DemoZone"},
             {"type": "TweenAnimation", "id": "pop", "animationType": "PunchScale",
              "endValue": [0.15, 0, 0.15], "duration": 0.4, "autoPlay": False},
         ]},
        {"id": "beacon", "name": "Beacon", "position": [0, 3, -2], "scale": 0.8,
         "components": [
             {"type": "MeshRenderer", "primitive": "sphere", "color": [1, 0.9, 0.3, 1],
              "emissive": [0.4, 0.35, 0.05]},
             {"type": "TweenAnimation", "id": "bob", "animationType": "LocalMove",
              "endValue": [0, 4, -2], "duration": 1.2, "ease": "InOutSine", "loops": -1,
              "loopType": "Yoyo", "autoPlay": True},
             {"type": "TweenAnimation", "id": "spin", "animationType": "LocalRotate",
              "endValue": [0, 360, 0], "duration": 3, "ease": "Linear", "loops": -1,
              "autoPlay": True},
         ]},
        {"id": "agents", "name": "Agents", "children": agents},
    ],
}

write_or_check(pathlib.Path(__file__).resolve().parent.parent / "assets" / "scenes" / "engine-demo.json",
               scene)
