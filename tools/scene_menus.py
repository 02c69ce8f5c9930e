"""The game scene's menus for make-game-scene.py: the menu bar, the full-screen panels with their
open and close animations, the click blocker, the main menu's UIManager and the transition
manager's fields. docs/menus.md describes the panels, their ids and what each button calls."""

WHITE = [1, 1, 1, 1]
TEXT_DARK = [0.3, 0.22, 0.14, 1]
DIM = [0, 0, 0, 0.55]
CARD = (880, 1100)
TITLE_Y = 406  # the middle of the card sprite's title band
OPEN_DELAY = 0.25  # every panel's delays: the card's pop and shrink take this long
STORE_PAGE = "https://play.google.com/store/apps/details?id="
MORE_GAMES = [
    ("Orchard Tycoon", "https://play.google.com/store/apps/developer?id=Orchard+Market+Games"),
    ("Our website", "https://orchard-market.example.org/games"),
]

# id, title, the transition operation, the scene's delay field prefix, the event prefix
PANELS = [
    ("settingPanel", "Settings", "SettingTransition", "Setting", "Settings"),
    ("privacyPolicyPanel", "Privacy", "PrivacyPolicyTransition", "PrivacyPolicy", "PrivacyPolicy"),
    ("rateUsPanel", "Rate us", "RateUsTransition", "RateUS", "RateUS"),
    ("freeRewardPanel", "Free reward", "FreeRewardTransition", "FreeReward", "FreeReward"),
    ("noMoreCashPanel", "Not enough cash", "NoMoreCashTransition", "NoMoreCash", "NoMoreCash"),
    ("cashShopPanel", "Cash shop", "CashShopTransition", "CashShop", "CashShop"),
    ("moreGamesPanel", "More games", "MoreGamesTransition", "MoreGames", "MoreGames"),
    ("playerUpgradePanel", "Upgrades", "PlayerUpgradeSystemTransition", "PlayerUpgradeSystem",
     "PlayerUpgradeSystem"),
]
# The panel field of each operation on the transition manager.
PANEL_FIELD = {"settingPanel": "Setting_Panel", "privacyPolicyPanel": "PrivacyPolicy_Panel",
               "rateUsPanel": "RateUs_Panel", "freeRewardPanel": "FreeReward_Panel",
               "noMoreCashPanel": "NoMoreCash_Panel", "cashShopPanel": "CashShop_Panel",
               "moreGamesPanel": "MoreGames_Panel", "playerUpgradePanel": "PlayerUpgradeSystem_Panel"}
# The panels that stop the interstitial break while they are open (the menu bar does not).
REGISTERED_PANELS = [oid for oid, *_ in PANELS]
CASH_SHOP_BUTTONS = ["cashShopOffer", "cashShopFree"]
UPGRADE_BUTTONS = ["upgradeSpeed", "upgradeCapacity"]


# ---- small builders -------------------------------------------------------------------------
def node(name, oid=None, active=None, components=(), children=(), scale=None):
    o = {"name": name}
    if oid:
        o = {"id": oid, **o}
    if active is not None:
        o["active"] = active
    if scale is not None:
        o["scale"] = scale
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def rect(size=(0, 0), pos=(0, 0), anchor=(0.5, 0.5), stretch=False):
    if stretch:
        return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                "sizeDelta": [0, 0]}
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def image(sprite=None, color=WHITE, hits=True):
    c = {"type": "Image", "color": color}
    if sprite:
        c["sprite"] = sprite
    if not hits:
        c["raycastTarget"] = False
    return c


def text(name, words, size, pos=(0, 0), font=48, color=WHITE, align="Center", oid=None):
    return node(name, oid, components=[
        rect(size, pos), {"type": "Text", "text": words, "fontSize": font, "alignment": align,
                          "color": color, "wordWrap": True}])


def call(target, component, method, arg=None):
    c = {"target": target, "component": component, "call": method}
    if arg is not None:
        c["arg"] = arg
    return c


def transition(operation, direction):
    return call("#transitions", "TransitionManager", operation, direction)


def pressable(name, oid, sprite, size, pos, calls, children=(), anchor=(0.5, 0.5), active=None):
    """A sprite button with a drop shadow it sinks onto while pressed."""
    return node(name, oid, active, components=[
        rect(size, pos, anchor), image(sprite),
        {"type": "Shadow", "effectColor": [0, 0, 0, 0.25], "effectDistance": [0, -10]},
        {"type": "Button", "onClick": calls}, {"type": "ButtonPress"}], children=children)


def wide_button(name, oid, sprite, words, pos, calls, size=(560, 130), font=52, active=None):
    return pressable(name, oid, sprite, size, pos, calls,
                     [text("Label", words, (size[0] - 40, size[1] - 20), (0, 6), font)],
                     active=active)


def round_button(name, oid, face, glyph, pos, calls, size=130, anchor=(0.5, 0.5)):
    return pressable(name, oid, face, (size, size), pos, calls,
                     [node("Icon", components=[rect((size * 0.6, size * 0.6), (0, size * 0.04)),
                                               image(glyph, hits=False)])], anchor)


# ---- the panels ------------------------------------------------------------------------------
def panel(oid, title, operation, content, close_calls=()):
    """A full-screen panel: a dim backdrop that takes the taps, and the card that pops open
    (forward event) and shrinks away (backward event)."""
    card = node("Card", f"{oid}Card", scale=[0.6, 0.6, 1], components=[
        rect(CARD), image("ui/Panel"),
        {"type": "TweenAnimation", "id": "pop", "animationType": "Scale", "endValue": [1, 1, 1],
         "duration": OPEN_DELAY, "ease": "OutBack", "autoPlay": False}], children=[
        text("Title", title, (620, 110), (0, TITLE_Y), 68 if len(title) <= 12 else 56),
        round_button("Close", f"{oid}Close", "ui/RoundRed", "ui/IconClose", (340, TITLE_Y),
                     [transition(operation, "Backward"), *close_calls], 110),
        *content])
    return node(title.replace(" ", ""), oid, False, components=[rect(stretch=True)], children=[
        node("Dim", components=[rect(stretch=True), image(color=DIM)]), card])


def settings_panel():
    return [
        round_button("Music", "settingMusic", "ui/RoundGreen", "ui/IconMusic", (-150, 200),
                     [call("#menus", "MenuSound", "MusicToggleClick")], 170),
        text("MusicLabel", "Music", (260, 70), (-150, 70), 44, TEXT_DARK),
        round_button("Sound", "settingSound", "ui/RoundGreen", "ui/IconSound", (150, 200),
                     [call("#menus", "MenuSound", "SfxToggleClick")], 170),
        text("SoundLabel", "Sound", (260, 70), (150, 70), 44, TEXT_DARK),
        wide_button("Privacy", "settingPrivacy", "ui/ButtonOrange", "Privacy policy", (0, -80),
                    [transition("PrivacyPolicyTransition", "Forward")]),
        wide_button("Reload", "settingReload", "ui/ButtonGreen", "Reload", (0, -230),
                    [call("#menus", "UIManager", "ReloadScene")]),
        wide_button("Reset", "settingReset", "ui/ButtonRed", "Reset game", (0, -380),
                    [call("#menus", "UIManager", "ResetGame"),
                     call("#menus", "UIManager", "ReloadScene")]),
    ]


def privacy_panel():
    return [text("Body", "Orchard Market keeps your progress on this device only. To show ads "
                 "and to count how the game is played, it shares a device identifier and "
                 "anonymous usage figures with its ad networks and its analytics service. "
                 "Nothing else leaves the device. Resetting the game deletes everything it "
                 "stored.", (740, 700), (0, -110), 42, TEXT_DARK, "TopLeft")]


def rate_us_panel():
    stars = [pressable(f"Star{n}", f"star{n}", "ui/StarOff", (130, 130), (-300 + 150 * (n - 1), 70),
                       [call("#menus", "UIManager", "StarButton", n)]) for n in range(1, 6)]
    return [text("Ask", "Do you enjoy the orchard?", (740, 90), (0, 200), 50, TEXT_DARK), *stars,
            wide_button("Submit", "rateSubmit", "ui/ButtonGreen", "Submit", (0, -120),
                        [call("#menus", "UIManager", "SubmitRatingButton")]),
            wide_button("Store", "rateStore", "ui/ButtonOrange", "Store page", (0, -280),
                        [call("#menus", "UIManager", "RateUs")])]


def free_reward_panel():
    return [node("Gift", components=[rect((200, 200), (0, 140)), image("ui/IconGift", [0.33, 0.72, 0.36, 1], False)]),
            text("Offer", "Watch a short ad and get 100 cash", (740, 140), (0, -40), 50,
                 TEXT_DARK),
            wide_button("Watch", "freeRewardWatch", "ui/ButtonGreen", "Watch ad", (0, -220),
                        [call("#gameManager", "GameManager", "RewardedCash"),
                         transition("FreeRewardTransition", "Backward")])]


def no_more_cash_panel():
    return [text("Say", "You need more cash for that.", (740, 140), (0, 170), 52, TEXT_DARK),
            wide_button("Watch", "noMoreCashWatch", "ui/ButtonGreen", "+100 cash (ad)", (0, 20),
                        [call("#gameManager", "GameManager", "RewardedCash"),
                         transition("NoMoreCashTransition", "Backward")]),
            wide_button("Shop", "noMoreCashShop", "ui/ButtonOrange", "Cash shop", (0, -140),
                        [transition("NoMoreCashTransition", "Backward"),
                         transition("CashShopTransition", "Forward")])]


def cash_shop_panel():
    return [text("Say", "Cash for your orchard", (740, 100), (0, 190), 52, TEXT_DARK),
            wide_button("Offer", "cashShopOffer", "ui/ButtonGreen", "+100 cash (ad)", (0, 60),
                        [call("#gameManager", "GameManager", "RewardedCash")]),
            wide_button("Free", "cashShopFree", "ui/ButtonOrange", "Free reward", (0, -100),
                        [transition("CashShopTransition", "Backward"),
                         transition("FreeRewardTransition", "Forward")])]


def more_games_panel():
    return [wide_button(f"Game{i + 1}", f"moreGames{i + 1}", "ui/ButtonGreen", name,
                        (0, 180 - 170 * i), [call("#menus", "UIManager", "MoreGamesButton", url)],
                        (640, 130), 48)
            for i, (name, url) in enumerate(MORE_GAMES)]


def player_upgrade_panel():
    return [text("Say", "Make your farmer faster and stronger", (740, 140), (0, 170), 48,
                 TEXT_DARK),
            wide_button("Speed", "upgradeSpeed", "ui/ButtonGreen", "Speed +", (0, 20),
                        [call("#playerPanel", "PlayerStats", "IncreaseSpeed")]),
            wide_button("Capacity", "upgradeCapacity", "ui/ButtonGreen", "Capacity +", (0, -140),
                        [call("#playerPanel", "PlayerStats", "IncreaseCapacity")])]


CONTENT = {"settingPanel": settings_panel, "privacyPolicyPanel": privacy_panel,
           "rateUsPanel": rate_us_panel, "freeRewardPanel": free_reward_panel,
           "noMoreCashPanel": no_more_cash_panel, "cashShopPanel": cash_shop_panel,
           "moreGamesPanel": more_games_panel, "playerUpgradePanel": player_upgrade_panel}
CLOSE_EXTRA = {"settingPanel": [call("#gameManager", "GameManager", "SettingsClose")],
               "cashShopPanel": [call("#gameManager", "GameManager", "CashShopClose")]}


def menu_bar():
    """The main menu: round buttons down the right edge, opened at start by the UIManager."""
    entries = [("Settings", "ui/IconSettings", [transition("SettingTransition", "Forward")]),
               ("Shop", "ui/IconShop", [transition("CashShopTransition", "Forward")]),
               ("FreeReward", "ui/IconGift", [transition("FreeRewardTransition", "Forward")]),
               ("Upgrades", "ui/IconUpgrade",
                [transition("PlayerUpgradeSystemTransition", "Forward")]),
               # The character selection (its own full-screen panel) sets what this opens.
               ("Customize", "ui/IconCustomize", []),
               ("RateUs", "ui/IconStar", [transition("RateUsTransition", "Forward")]),
               ("MoreGames", "ui/IconGames", [transition("MoreGamesTransition", "Forward")]),
               ("Share", "ui/IconShare", [call("#menus", "UIManager", "Share")])]
    buttons = [round_button(name, f"menu{name}", "ui/RoundOrange" if name == "Shop" else
                            "ui/RoundGreen", glyph, (0, 420 - 130 * i), calls, 116)
               for i, (name, glyph, calls) in enumerate(entries)]
    bar = node("Menu_Panel", "menuPanel", False, components=[
        rect((140, 1100), (-86, -200), anchor=(1, 0.5)),
        {"type": "TweenAnimation", "id": "slide", "animationType": "LocalMove",
         "endValue": [0, 0, 0], "duration": 0.3, "ease": "OutBack", "autoPlay": False}],
        children=buttons)
    bar["position"] = [220, 0, 0]  # off the right edge until it slides in
    return bar


def pop(oid, method):
    return call(f"#{oid}Card", "TweenAnimation", method)


def transition_fields():
    """The transition manager's scene fields: every panel, its delays and its animations."""
    fields = {"ClickStopper": "#clickStopper", "Menu_Panel": "#menuPanel",
              "MenuForwardInvokeDelay": 0, "MenuBackInvokeDelay": 0,
              "Menu_Forward_Transition": [call("#menuPanel", "TweenAnimation", "DORestart")],
              "Menu_Backward_Transition": [call("#menuPanel", "TweenAnimation", "DOPlayBackwards")]}
    for oid, _, _, delay, event in PANELS:
        fields[PANEL_FIELD[oid]] = f"#{oid}"
        fields[f"{delay}ForwardInvokeDelay"] = OPEN_DELAY
        fields[f"{delay}BackwardInvokeDelay"] = OPEN_DELAY
        fields[f"{event}_Forward_Transition"] = [pop(oid, "DORestart")]
        fields[f"{event}_Backward_Transition"] = [pop(oid, "DOPlayBackwards")]
    # The shop's and the upgrades' buttons are hidden after each close: opening shows them again.
    for event, buttons in (("CashShop", CASH_SHOP_BUTTONS),
                           ("PlayerUpgradeSystem", UPGRADE_BUTTONS)):
        fields[f"{event}_Buttons"] = [f"#{b}" for b in buttons]
        fields[f"{event}_Forward_Transition"] += [call(f"#{b}", "GameObject", "SetActive", True)
                                                  for b in buttons]
    return fields


def menus_canvas():
    """The menus' screen canvas, above the HUD; the blocker is its last child, so on top."""
    panels = [panel(oid, title, op, CONTENT[oid](), CLOSE_EXTRA.get(oid, []))
              for oid, title, op, _, _ in PANELS]
    blocker = node("ClickStopper", "clickStopper", False, components=[
        rect(stretch=True), image(color=[0, 0, 0, 0]), {"type": "ClickStopper", "DisbaleDelay": 0.5}])
    return node("Menus", "menus", components=[
        {"type": "Canvas", "sortingOrder": 20, "scaleMode": "ScaleWithScreenSize",
         "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5},
        rect(stretch=True),
        {"type": "UIManager", "_Transition": "#transitions:TransitionManager",
         "Menu_Panel": "#menuPanel", "OpenStoreOnStartCount": 4, "SubmitBtn": "#rateSubmit:Button",
         "StartsImg": [f"#star{n}:Image" for n in range(1, 6)], "OnStars": "ui/StarOn",
         "OffStars": "ui/StarOff", "ShareScreenshot": True,
         "DetailText": "I am growing apples and selling jam in Orchard Market. Come and play!",
         "storePageAddress": STORE_PAGE, "packageIdentifier": "com.orchardmarket.game",
         "productName": "Orchard Market"},
        {"type": "MenuSound"}], children=[menu_bar(), *panels, blocker])
