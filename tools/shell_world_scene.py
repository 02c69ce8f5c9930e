"""The game scene's presentation layer, added by make-game-scene.py after it has built the rest:
the counting cash label, the camera that follows the player, swaying trees, the characters with
their gem currency and the customise panel, the assistant's speech box, the graphics quality and
the special-build error switch. Everything is added to the finished scene by id, so the rest of
the generator does not change; docs/game-scene.md lists the ids."""
import types

GEM_KEY = "gem"
# (key, name, shirt, free, price): the first is the look the player starts with.
CHARACTERS = [("farmer", "Farmer", None, True, 0),
              ("baker", "Baker", [0.96, 0.95, 0.9, 1], False, 30),
              ("knight", "Knight", [0.55, 0.57, 0.62, 1], False, 80)]
GEMS_PER_AD = 10
PANEL_DARK = [0.13, 0.16, 0.22, 0.92]


def find(nodes, oid):
    for node in nodes:
        if node.get("id") == oid:
            return node
        found = find(node.get("children", []), oid)
        if found:
            return found
    return None


def counting_cash(g, objects):
    """The cash label counts to each new balance instead of jumping."""
    find(objects, "cashText")["components"].append({"type": "CountingLabel", "duration": 0.5})
    for listener in find(objects, "finance")["components"][0]["cashBroadcast"]:
        if listener["target"] == "#cashText":
            listener.update({"component": "CountingLabel", "call": "CountTo"})


def following_camera(objects):
    find(objects, "camera")["components"].append(
        {"type": "SimpleCameraFollow", "target": "#player", "shiftDuration": 1.0})


def swaying_trees(g, templates):
    """The tree's crown (its three leaf spheres) sways about the top of the trunk; the trunk,
    the apples' slots and the trigger stay still, so nothing the game touches moves."""
    tree = templates["Tree"]
    crown_parts = [c for c in tree["children"] if c["name"].startswith("Canopy")]
    pivot = 1.4
    for part in crown_parts:
        part["position"][1] = round(part["position"][1] - pivot, 3)
    crown = g.group("Crown", (0, pivot, 0), children=crown_parts, components=[
        {"type": "TreeSway", "minDuration": 1.6, "maxDuration": 2.8, "minIntensity": 1.5,
         "maxIntensity": 3.5, "inCurve": "easeInOut", "outCurve": "easeInOut"}])
    rest = [c for c in tree["children"] if c not in crown_parts]
    tree["children"] = [rest[0], crown, *rest[1:]]


def character_model(g, key, shirt):
    s = g.person(shirt or g.SHIRT)
    if key == "baker":
        s += [g.shape("Hat", "cylinder", g.WHITE, (0, 1.78, 0), (0.34, 0.26, 0.34), shadows=False),
              g.shape("HatTop", "sphere", g.WHITE, (0, 1.93, 0), (0.42, 0.2, 0.42),
                      shadows=False)]
    if key == "knight":
        s += [g.shape("Helmet", "sphere", [0.72, 0.74, 0.78, 1], (0, 1.5, 0), 0.44, shadows=False),
              g.shape("Plume", "capsule", g.RED_STRIPE, (0, 1.78, -0.05), (0.1, 0.16, 0.24),
                      shadows=False)]
    return g.group("Character" + key.capitalize(), children=s)


def characters(g, templates, objects):
    for key, _, shirt, _, _ in CHARACTERS:
        templates["Character" + key.capitalize()] = character_model(g, key, shirt)
    gems = {"currency": {"name": "Gems", "key": GEM_KEY, "minAmount": 0, "maxAmount": 99999},
            "OnValueChange": [g.call("#customiseGems", "CountingLabel", "CountToNumber")]}
    objects.append(g.group("Currencies", oid="currencies", components=[
        {"type": "CurrencyManager", "gameCurrencies": [gems]}]))
    objects.append(g.group("Characters", oid="characters", components=[
        {"type": "CharacterSelectionManager",
         "characters": [{"name": name, "key": key, "initiallyAvailable": free,
                         "modelTemplate": "$Character" + key.capitalize(),
                         "unlockMethod": "TorvaskAssetCurrency", "price": price,
                         "currencyKey": GEM_KEY}
                        for key, name, _, free, price in CHARACTERS],
         "OnCharacterUpdate": [g.call("#customisePanel", "CharacterSelectionMenu",
                                      "DisplayCharacter")],
         "OnCharacterSelected": [g.call("#player", "CharacterWearer", "WearSelected")]}]))
    find(objects, "player")["components"].append(
        {"type": "CharacterWearer", "manager": "#characters:CharacterSelectionManager",
         "gfx": "#playerGfx"})
    # The copy on show stands in front of the camera, facing it, while the panel is open.
    stage = g.group("CustomiseStage", (0, -1.0, 6.5), oid="customiseStage", active=False,
                    rot=(0, 180, 0))
    camera = find(objects, "camera")
    camera.setdefault("children", []).append(stage)


def customise_panel(g):
    """The customise panel: gems at the top, the character in the open middle, the name, the
    arrows, the buy/select button and a rewarded ad for gems at the bottom. A frame of its own
    until the shared panel frames take it in."""
    enable_buy = g.call("#customiseBuy", "Button", "SetInteractable", True)
    top = g.group("Top", components=[g.rect((940, 250), (0, -370), anchor=(0.5, 1)),
                                     {"type": "Image", "color": PANEL_DARK}], children=[
        g.label("Title", "Customise", (600, 90), (-120, 50), 60),
        g.label("Gems", "0", (600, 70), (-120, -50), 46, oid="customiseGems",
                color=[0.62, 0.86, 1, 1]),
        g.button("Close", "customisePanelClose", (110, 110), (400, 50), g.BUTTON_GREY,
                 [g.call("#customisePanel", "GameObject", "SetActive", False),
                  g.call("#customiseStage", "GameObject", "SetActive", False)], "X")])
    top["children"][1]["components"].append({"type": "CountingLabel", "duration": 0.4,
                                             "preText": "Gems "})
    gem_ad = g.button("GemAd", "customiseGemAd", (560, 100), (0, -140), [0.95, 0.6, 0.2, 1], [],
                      f"+{GEMS_PER_AD} gems (ad)", None, 40)
    gem_ad["components"].append(
        {"type": "RewardedAdButton", "_adIndex": -1, "_loadingType": "Custom", "_reload": True,
         "_onRewardGranted": [g.call("#currencies", "CurrencyManager", "RewardCurrencyFromScene",
                                     f"{GEM_KEY}:{GEMS_PER_AD}")]})
    bottom = g.group("Bottom", components=[g.rect((940, 420), (0, 320), anchor=(0.5, 0)),
                                           {"type": "Image", "color": PANEL_DARK}], children=[
        g.label("Name", "", (600, 80), (0, 150), 56, oid="customiseName"),
        g.button("Previous", "customisePrevious", (130, 130), (-360, 20), g.BUTTON_GREY,
                 [g.call("#characters", "CharacterSelectionManager", "PreviousCharacter"),
                  enable_buy], "<", font=64),
        g.button("Next", "customiseNext", (130, 130), (360, 20), g.BUTTON_GREY,
                 [g.call("#characters", "CharacterSelectionManager", "NextCharacter"),
                  enable_buy], ">", font=64),
        g.button("Buy", "customiseBuy", (460, 130), (0, 20), g.BUTTON_GREEN,
                 [g.call("#customisePanel", "CharacterSelectionMenu", "SelectClick")], "Select",
                 "customiseBuyLabel", 48),
        gem_ad])
    panel = g.group("CustomisePanel", oid="customisePanel", active=False,
                    components=[g.rect((0, 0), stretch=True),
                                {"type": "CharacterSelectionMenu",
                                 "manager": "#characters:CharacterSelectionManager",
                                 "nameText": "#customiseName:Text",
                                 "button": "#customiseBuy:Button",
                                 "buttonText": "#customiseBuyLabel:Text",
                                 "buttonImage": "#customiseBuy:Image",
                                 "unlockedText": "Select", "pricePreText": "Buy for ",
                                 "pricePostText": " gems", "displayType": "Model",
                                 "characterParent": "#customiseStage", "rotateOnDrag": True,
                                 "rotationSpeed": 12}],
                    children=[top, bottom])
    # What opens it; add_to gives these calls to the menu bar's customise button.
    opener = g.button("Customise", "customiseOpen", (220, 100), (-150, -190),
                      [0.45, 0.4, 0.85, 1],
                      [g.call("#customisePanel", "GameObject", "SetActive", True),
                       g.call("#customiseStage", "GameObject", "SetActive", True),
                       enable_buy,
                       g.call("#characters", "CharacterSelectionManager", "Display"),
                       g.call("#currencies", "CurrencyManager", "RefreshCurrency", GEM_KEY)],
                      "Style", None, 40)
    opener["components"][0].update({"anchorMin": [1, 1], "anchorMax": [1, 1]})
    return [opener, panel]


def assistant(g):
    """The assistant's speech box above the bottom edge; `Say` types a line into it."""
    box = g.group("Box", oid="assistantBox", active=False, components=[
        g.rect((900, 230), (0, 260), anchor=(0.5, 0)),
        {"type": "Image", "color": [0.98, 0.95, 0.86, 0.96]}], children=[
        g.label("Line", "", (840, 190), (0, 0), 42, oid="assistantText",
                color=[0.16, 0.16, 0.2, 1])])
    return g.group("Assistant", oid="assistant", components=[
        g.rect((0, 0), stretch=True),
        {"type": "AssistantController", "box": "#assistantBox", "convoText": "#assistantText:Text",
         "speed": 30}], children=[box])


def graphics_and_errors(g, objects):
    objects.append(g.group("GraphicsQuality", oid="graphicsQuality", components=[
        {"type": "GraphicsQuality", "_lowMemory": 2048, "_midMemory": 4096,
         "levels": [{"shadows": False, "resolutionScale": 0.6, "particleRate": 0.35},
                    {"shadows": True, "resolutionScale": 0.8, "particleRate": 0.7},
                    {"shadows": True, "resolutionScale": 1.0, "particleRate": 1.0}]}]))
    objects.append(g.group("YelterErrors", oid="yelterErrors", components=[
        {"type": "YelterErrors", "buildForYelter": False,
         "cashBtns": ["#adRewardedButton:Button"], "minDelay": 8, "maxDelay": 20,
         "errors": ["NullReferenceException: Object reference not set to an instance",
                    "IndexOutOfRangeException: Index was outside the bounds of the array"]}]))


def add_to(scene, generator_globals):
    g = types.SimpleNamespace(**generator_globals)
    objects, templates = scene["objects"], scene["templates"]
    counting_cash(g, objects)
    following_camera(objects)
    swaying_trees(g, templates)
    characters(g, templates, objects)
    hud = find(objects, "hud")
    opener, panel = customise_panel(g)
    hud["children"] += [assistant(g), panel]
    # The menu bar's customise button opens it, and the break waits while it is open.
    menu_button = find(objects, "menuCustomize")
    next(c for c in menu_button["components"] if c["type"] == "Button")["onClick"] = \
        next(c for c in opener["components"] if c["type"] == "Button")["onClick"]
    handler = next(c for c in find(objects, "gameManager")["components"]
                   if c["type"] == "UIHandler")
    handler["_uIObjects"].append("#customisePanel")
    # Last, so that every effect of the scene exists when the quality is applied.
    graphics_and_errors(g, objects)
