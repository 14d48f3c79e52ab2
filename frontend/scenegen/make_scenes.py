#!/usr/bin/env python3
"""Writes the front-end scene files: the source of the scenes listed in SCENES below.

    python3 frontend/scenegen/make_scenes.py            # rewrite them from this file
    python3 frontend/scenegen/make_scenes.py --check    # exit 1 if a file differs from it
    python3 frontend/scenegen/make_scenes.py --force content/scenes/Menu.scene.json

What it owns: exactly the files in SCENES (menu, garage, level map, loading screen, the result
screens, the ground-contact failure screen and the sign-in page); it reproduces each of them
byte for byte, so a run with no change here changes no file. Edit a layout here, not in the
JSON. What it does not own: "Startup" and "BaseScene" (content/scenes/Startup, BaseScene) carry
the services' plug-in object and are kept by hand; the level scenes come from the level tools.

It never overwrites an edit made by hand: generated.json (beside this file) records a hash of
every file as this script last wrote it, and a file whose content no longer has that hash was
edited since. Such a file is left alone and named in the output; port the edit into this file
and run again (or pass --force FILE to throw the edit away). A file missing from the record is
written only when it does not exist yet or already equals the output.

The layouts are designed on a 1280x800 reference (16:10) with canvases matching the screen
height, and every element is anchored to the edge or centre it belongs to, so a 16:9 screen
only widens the margins.
"""
import hashlib
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from ui import (btn, button, comp, fullscreen, image, label, language_dropdown, localization, obj,
                overlay_canvas, panel, rect, ref, text, ui)

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
CONTENT = os.path.join(ROOT, "content")

ORANGE = (0.96, 0.56, 0.12, 1)
GREEN = (0.22, 0.7, 0.3, 1)
BLUE = (0.16, 0.42, 0.78, 1)
RED = (0.8, 0.2, 0.18, 1)
GREY = (0.35, 0.38, 0.45, 1)
GOLD = (1.0, 0.82, 0.2, 1)
DARK = (0.06, 0.09, 0.16, 1)

OPTIONAL = set(os.environ.get("FRONTEND_SKIP", "").split(","))


def have(type_name):
    return type_name not in OPTIONAL


RECORD = os.path.join(os.path.dirname(os.path.abspath(__file__)), "generated.json")


def render(data):
    return json.dumps(data, indent=1) + "\n"


def digest(text):
    return hashlib.sha256(text.encode("utf-8")).hexdigest()


def camera(name, pos=(0, 0, -10), euler=(0, 0, 0), ortho=False, size=5.0, depth=0,
           color=DARK, tag="MainCamera", extra=None, fov=50.0, clear=2):
    comps = [comp("Camera", orthographic=ortho, orthographicSize=size, depth=depth,
                  backgroundColor=list(color), clearFlags=clear, fieldOfView=fov)]
    comps += extra or []
    return obj(name, comps, position=pos, euler=euler, tag=tag)


def fader():
    """The persistent fade: its own top-most canvas that never stops pointer rays."""
    return obj("SceneFader", [
        comp("RectTransform"),
        comp("Canvas", renderMode=0, sortingOrder=100, raycasts=False, uiScaleMode=1,
             referenceResolution=[1280, 800], matchWidthOrHeight=1.0),
        comp("SceneFader", Fader=ref("SceneFader/Fader")),
    ], [fullscreen("Fader", (0, 0, 0, 0), raycast=False)])


def free_gift_countdown():
    # A legacy screen text: its position is in screen fractions (bottom-left corner here).
    # ScaleFonts sizes both lines with the window (18 px at 1280 wide), the label a line above.
    # Each line has a dark drop shadow, so it reads over the garage floor and the platforms.
    def shadow(source):
        return obj("Shadow", [comp("ScreenText", text="", fontSize=18, anchor=6,
                                   color=[0, 0, 0, 0.9]),
                              comp("ScreenTextShadow", source=ref(source))])
    return obj("FreeGiftCountDown", [
        comp("ScreenText", text="10:00", fontSize=18, anchor=6, color=[1, 1, 1, 0.8]),
        comp("FreeGiftCountDown", Minutes=10, Seconds=0, TimerGui=ref("FreeGiftCountDown")),
        comp("ScaleFonts", ratio=71, offset=[0, 0]),
    ], [obj("Label", [comp("ScreenText", text="Free gift in", fontSize=18, anchor=6,
                           color=[1, 1, 1, 0.8], pixelOffset=[0, 24]),
                      comp("ScaleFonts", ratio=71, offset=[0, 0.03]),
                      comp("ScreenTextObserver", key="GIFT_COUNTDOWN")],
                [shadow("FreeGiftCountDown/Label")]),
        shadow("FreeGiftCountDown")],
        position=(0.012, 0.012, 0))


def sound_manager():
    if not have("BGSoundManager"):
        return []
    return [obj("BGSoundManager", [
        comp("AudioSource", clip="sounds/menu_music", loop=True, volume=0.6),
        comp("AudioSource", loop=False, volume=1.0),
        comp("BGSoundManager", BGClip=["sounds/menu_music", "sounds/ingame_music"],
             SoundClips=["sounds/horn", "sounds/brake_squeal", "sounds/crash"]),
    ])]


# ---------------------------------------------------------------------------------------------
def menu_scene():
    W = "MenuWorld"
    # The menu's title, strip and buttons stand in a world-space canvas seen by the orthographic
    # main camera: 1 world unit = 80 canvas units, so the view is 10 units high. The opening
    # moves them in world units (title from y = 400, strip from y = -10, buttons +2 then +4).
    mini = []
    # Whole words on the small buttons (abbreviations such as "ACH" said nothing to players).
    minis = [("SettingsBtn", "SETTINGS", [("Main Camera", "ShowSettings", True)],
              "SETTINGS_TITLE"),
             ("StoreBtn", "SHOP", [("Main Camera", "ShowStore")], "MENU_SHOP"),
             ("AchievementsBtn", "TROPHIES", [("Main Camera", "Achievment")], "MENU_TROPHIES"),
             ("LeaderboardBtn", "RANKING", [("Main Camera", "LeaderBoard")], "MENU_RANKING"),
             ("MoreGamesBtn", "MORE GAMES", [("Main Camera", "mGames")], "MORE_GAMES"),
             ("ExitBtn", "EXIT", [("Main Camera", "ExitPageOpener.OpenExit")], "MENU_EXIT")]
    for i, (n, cap, calls, key) in enumerate(minis):
        mini.append(btn(n, cap, calls, anchor=(0.5, 0), pos=(-412.5 + i * 165, 70),
                        size=(150, 72), color=BLUE, font=20, key=key))
    play = btn("PlayButton", "PLAY", [("Main Camera", "Play")], pos=(0, -150 - 480),
               size=(320, 100), color=GREEN, font=48, key="PLAY")
    flare = ui("FlareObj", rect((0, 1), (80, -120), (90, 90)), image((1, 1, 0.8, 0),
                                                                        raycast=False))
    flare_pos = ui("FlarePos", rect((1, 1), (-80, -140), (10, 10)))
    more_games = ui("MoreGamesIcon", rect((1, 0), (-108, 200), (120, 120)), children=[
        # A wide, low tile inside the rectangle the two sparks run round (1.18 / 1.13 units
        # either side, from 0.42 below the icon's middle to 0.35 above), so they circle the
        # words instead of crossing them.
        ui("MGIcon", rect(pos=(0, -3), size=(160, 46)), image(GOLD), button(("Main Camera", "mGames")),
           children=[label("Label", "MORE GAMES", size=(160, 46), font=20, color=DARK,
                           style=1, key="MORE_GAMES")]),
        ui("Spark1", rect(size=(18, 18)), image((1, 0.85, 0.25, 0.95), sprite="ui/star",
                                                 raycast=False)),
        ui("Spark2", rect(size=(18, 18)), image((1, 0.85, 0.25, 0.95), sprite="ui/star",
                                                 raycast=False)),
    ])
    more_games["components"].append(comp("type3Script", type3Spark1=ref(W + "/MoreGamesIcon/Spark1"),
                                          type3Spark2=ref(W + "/MoreGamesIcon/Spark2"),
                                          MGIcon=ref(W + "/MoreGamesIcon/MGIcon")))
    world = obj(W, [
        comp("Canvas", renderMode=2, worldCamera=ref("Main Camera")),
        comp("RectTransform", sizeDelta=[1280, 800]),
    ], [
        # Wider than the 16:10 canvas so that wider screens show no bare edges.
        ui("Background", rect(stretch=(0, 0, 1, 1), size=(800, 0)),
           image((0.18, 0.45, 0.75, 1), raycast=False), children=[
            ui("Hills", rect(stretch=(0, 0, 1, 0.35), size=(0, 0)),
               image((0.2, 0.55, 0.25, 1), raycast=False))]),
        ui("Strip", rect(stretch=(0, 0.5, 1, 0.5), pos=(0, 60), size=(800, 150)),
           image((0.1, 0.12, 0.2, 0.85), raycast=False),
           children=[label("Tagline", "DRIVE  -  STOP  -  BOARD  -  ARRIVE", size=(900, 60),
                           font=30, color=GOLD, key="MENU_TAGLINE")]),
        ui("NewTitle", rect(pos=(0, 250), size=(1000, 120)),
           text("PASSENGER TRAIN DRIVER", 76, (1, 1, 1, 1), 4, style=1)),
        ui("AllButns", rect(stretch=(0, 0, 1, 1), size=(0, 0)), children=[play] + mini),
        more_games, flare, flare_pos,
    ], position=(0, 0, 0), scale=(0.0125, 0.0125, 0.0125))

    # Sound, volume, picture, voice, language and the controls; SettingsScreen builds the volume,
    # picture and voice rows at volumeY, pictureY and voiceY, KeyBindingsPanel the key list.
    settings = panel("SettingsPanel", [
        blocker(),
        label("Title", "SETTINGS", pos=(0, 285), font=44, style=1, key="SETTINGS_TITLE"),
        label("SoundLabel", "Sound", pos=(-120, 205), size=(200, 60), font=34, align=5,
              key="SETTINGS_SOUND"),
        # The switch's knob slides right when the sound is off (animator parameter "mute"),
        # covering "ON" and uncovering "OFF": the half left visible names the state.
        ui("MuteSwitch", rect(pos=(110, 205), size=(180, 70)), image(GREEN),
           button(("Overlay/SettingsPanel/MuteSwitch", "taggleMute")),
           comp("Animator", controller="frontend/MuteSwitch.anim.json"), children=[
               label("OffText", "OFF", pos=(-45, 0), size=(80, 60), font=24, style=1,
                     color=DARK, key="SETTINGS_OFF"),
               label("OnText", "ON", pos=(45, 0), size=(80, 60), font=24, style=1,
                     key="SETTINGS_ON"),
               ui("Knob", rect(pos=(-45, 0), size=(80, 60)), image((1, 1, 1, 1), raycast=False))]),
        btn("CloseButton", "BACK", [("Main Camera", "ShowSettings", False)], pos=(0, -270),
            color=GREY, key="BACK"),
        # The services' promotion-code dialog and sign-in page, beside BACK.
        btn("PromoButton", "PROMO CODE", [("Main Camera", "PromoCode")], pos=(-230, -270),
            size=(200, 60), color=BLUE, font=22, key="SETTINGS_PROMO"),
        btn("SignInButton", "SIGN IN", [("Main Camera", "SignIn")], pos=(230, -270),
            size=(200, 60), color=BLUE, font=22, key="SETTINGS_SIGN_IN"),
        language_dropdown("LanguageDropdown", "Overlay/SettingsPanel/LanguageDropdown",
                          pos=(0, -95), size=(300, 60)),
        btn("ControlsButton", "CONTROLS", [("Overlay/SettingsPanel", "SettingsScreen.OpenControls")],
            pos=(0, -180), size=(300, 72), color=BLUE, key="SETTINGS_CONTROLS"),
        panel("KeysPanel", [], size=(680, 680), active=False, color=(0.08, 0.12, 0.22, 1),
              components=[comp("KeyBindingsPanel")]),
    ], size=(680, 680), active=False, components=[
        comp("SettingsScreen", KeysPanel=ref("Overlay/SettingsPanel/KeysPanel"), volumeY=130,
             pictureY=60, voiceY=-10)])
    if have("Mute"):
        [c for c in settings["children"] if c["name"] == "MuteSwitch"][0]["components"].append(
            comp("Mute", Switch=ref("Overlay/SettingsPanel/MuteSwitch")))
    store = panel("StorePanel", [
        blocker(),
        label("Title", "COIN STORE", pos=(0, 160), font=44, style=1, key="STORE_TITLE"),
        label("Info", "Watch a short video for 500 free coins", pos=(0, 80), size=(560, 60),
              font=26, key="STORE_INFO"),
        btn("FreeCoinsButton", "FREE COINS", [("Overlay/StorePanel", "ButtonActions", "FreeCoins")],
            pos=(0, -10), size=(300, 84), color=GOLD, text_color=DARK, key="FREE_COINS"),
        btn("CloseButton", "CLOSE", [("Overlay/StorePanel", "Store.Close")], pos=(0, -150),
            color=GREY, key="CLOSE"),
    ], active=False, components=[
        comp("Store", TitleCam=ref("TitleCam"),
             AllButtons=[ref("Overlay/StorePanel/FreeCoinsButton"),
                         ref("Overlay/StorePanel/CloseButton")]),
        comp("NewButtonActions"),
    ])
    exit_page = panel("ExitPage", [
        blocker(),
        label("Question", "Do you want to quit the game?", pos=(0, 60), size=(560, 80), font=34,
              key="EXIT_QUESTION"),
        btn("YesButton", "YES", [("Main Camera", "Quit")], pos=(-130, -90), color=RED, key="YES"),
        btn("NoButton", "NO", [("Main Camera", "closeExit")], pos=(130, -90), color=GREEN,
            key="NO"),
    ], size=(620, 360), scale=(0, 0, 0))
    # The frame-rate probe: levels draw fog only when it has seen 30 frames per second.
    fps = ui("FpsText", rect((1, 1), (-70, -18), (130, 28)), text("", 18, (1, 1, 1, 0.7), 5))
    fps["components"][-1]["enabled"] = False  # it measures; its text stays hidden
    fps["components"].append(comp("AvgFps"))
    # Cross-promotion: an icon of one of the maker's other apps (shown once its images are on
    # disk) opens a slider of their pictures.
    S = "Overlay/SliderMenuAd"
    promo_icon = ui("PromoIconHolder", rect((0, 0), (130, 200), (120, 120)), children=[
        ui("PromoIcon", rect(size=(110, 110)), image((1, 1, 1, 1)),
           button(("PromoSlider", "SliderMenuAdHandler.OnIconClick")))], active=False)
    page = ui("ItemTemplate", rect((0, 0.5), (400, 0), (760, 400)), image((1, 1, 1, 1)),
              comp("SliderView_Item_trelvo"), children=[
                  btn("DownloadButton", "DOWNLOAD NOW", [(S + "/ScrollView/Content/ItemTemplate",
                                                           "SliderView_Item_trelvo.DownloadNow")],
                      anchor=(0.5, 0), pos=(0, 50), size=(300, 64), color=GREEN, font=26)])
    slider = panel("SliderMenuAd", [
        ui("ScrollView", rect(pos=(0, 20), size=(800, 420)), comp("RectMask2D"), children=[
            ui("Content", rect((0, 0.5), (0, 0), (800, 420), pivot=(0, 0.5)), children=[page])]),
        btn("Left", "<", [(S, "SliderView_Trelvo.Arrow", "Left")], anchor=(0, 0.5), pos=(40, 20),
            size=(60, 100), color=BLUE, font=44),
        btn("Right", ">", [(S, "SliderView_Trelvo.Arrow", "Right")], anchor=(1, 0.5),
            pos=(-40, 20), size=(60, 100), color=BLUE, font=44),
        btn("CloseButton", "X", [("PromoSlider", "SliderMenuAdHandler.OnSliderAdClose")],
            anchor=(1, 1), pos=(-30, -30), size=(56, 56), color=GREY, font=30),
        ui("Dots", rect((0.5, 0), (0, 30), (200, 24)), children=[
            ui("Dot%d" % k, rect(pos=(-50 + 50 * k, 0), size=(20, 20)), image((1, 1, 1, 1), raycast=False),
               active=False) for k in range(3)]),
    ], size=(900, 540), active=False, components=[
        comp("SliderView_Trelvo", Content=ref(S + "/ScrollView/Content"),
             ItemTemplate=ref(S + "/ScrollView/Content/ItemTemplate"),
             ScrollView=ref(S + "/ScrollView"), referenceWidth=800,
             Dots=[ref(S + "/Dots/Dot%d" % k) for k in range(3)])])
    overlay = overlay_canvas("Overlay", [settings, store, exit_page, fps, promo_icon, slider],
                             order=10)

    minis_refs = [ref(W + "/AllButns/" + m[0]) for m in minis]
    main_cam = camera("Main Camera", ortho=True, size=5, extra=[
        comp("Menu", SettingsPanel=ref("Overlay/SettingsPanel"), StorePanel=ref("Overlay/StorePanel"),
             MenuButtons=[ref(W + "/AllButns/PlayButton")], miniButtons=minis_refs,
             FlareObj=ref(W + "/FlareObj"), FlarePos=ref(W + "/FlarePos"),
             TitleCam=ref("TitleCam"), ExitPage=ref("Overlay/ExitPage"),
             AllButns=ref(W + "/AllButns"), NewTitle=ref(W + "/NewTitle"), Strip=ref(W + "/Strip")),
        comp("ExitPageOpener", ExitPage=ref("Overlay/ExitPage")),
    ])
    if have("AudioListener"):
        main_cam["components"].append(comp("AudioListener"))
    title_cam = obj("TitleCam", [comp("Camera", depth=-1, clearFlags=3, cullingMask=1 << 9)],
                    position=(0, 0, -10))
    promo = obj("PromoSlider", [comp("SliderMenuAdHandler", SliderMenuAd=ref("Overlay/SliderMenuAd"),
                                     SliderMenuAdIcon=ref("Overlay/PromoIconHolder/PromoIcon"))])
    return {"objects": localization() + [main_cam, title_cam, world, overlay, promo, fader(),
                                         free_gift_countdown()]
            + sound_manager() + reward_calendar() + daily_bonus(W)}


# Coins of the reward calendar's seven days (the daily bonus's amounts are fixed by its rules).
CALENDAR_COINS = [200, 300, 400, 500, 600, 800, 1500]


def daily_bonus(menu_obj):
    """The daily-bonus page: seven day cards, a claim button; drawn above everything of the
    menu. The page starts hidden; the daily check shows it when a bonus is due."""
    if not have("DailyBonusScript"):
        return []
    P = "DailyBonus/Page"
    cards = []
    for i in range(7):
        d = i + 1
        cards.append(ui("Day%d" % d, rect(pos=(-495 + i * 165, 30), size=(150, 210)),
                        image(BLUE if d < 7 else ORANGE, raycast=False), children=[
            # The seventh card's title is written by the daily check ("Day 7", "Day 8", ...).
            label("Title", "Day %d" % d, pos=(0, 70), size=(150, 50), font=30, style=1,
                  key="BONUS_DAY%d" % d if d < 7 else None),
            label("Coins", "%d" % (1000 * d), pos=(0, 5), size=(150, 50), font=34,
                  color=GOLD if d < 7 else (1, 1, 1, 1)),
            # A gold badge, so today's card stands out more than the orange seventh card.
            ui("Today", rect(pos=(0, -60), size=(130, 44)), image(GOLD, raycast=False),
               children=[label("Label", "TODAY", size=(130, 44), font=22, style=1, color=DARK,
                               key="BONUS_TODAY")], active=False),
            ui("Right", rect(pos=(0, -60), size=(130, 44)), image(GREEN, raycast=False),
               children=[label("Label", "CLAIMED", size=(130, 44), font=22, key="CLAIMED")],
               active=False),
        ]))
    page = fullscreen("Page", (0.05, 0.08, 0.18, 1), active=False, children=[
        label("Title", "DAILY BONUS", pos=(0, 260), size=(800, 90), font=64, color=GOLD,
              style=1, key="BONUS_TITLE"),
        label("Info", "Come back every day: each day of a streak pays 1000 coins more",
              pos=(0, 190), size=(1000, 50), font=28, key="BONUS_INFO"),
        ui("Cards", rect(size=(1160, 220)), children=cards),
        btn("TodayClaimBtn", "CLAIM", [("DailyBonus", "DailyBonusScript.DailyFunction",
                                        "ClaimBtn")],
            pos=(0, -178), size=(260, 84), color=GREEN, font=40, key="CLAIM"),
    ])
    card = P + "/Cards/Day%d"
    script = comp("DailyBonusScript", DailyBonusObj=ref(P), MenuObj=ref(menu_obj),
                  TodayClaimBtn=ref(P + "/TodayClaimBtn"),
                  TodayText=[ref(card % d + "/Today") for d in range(1, 8)],
                  DayText=ref(card % 7 + "/Title"),
                  **{"Day%d" % d: ref(card % d) for d in range(1, 8)},
                  **{"Right%d" % d: ref(card % d + "/Right") for d in range(1, 8)})
    return [overlay_canvas("DailyBonus", [page], order=20, extra=[script])]


def reward_calendar():
    """The seven-day reward calendar: day pictures (the current one opaque), a today marker,
    a check mark and a claim button; above the menu, below the daily-bonus page."""
    if not have("DailyRewardNew1"):
        return []
    C = "RewardCalendar/CalendarPanel"
    kids = [label("Title", "DAILY REWARDS", pos=(0, 160), size=(700, 70), font=48, color=GOLD,
                  style=1, key="CALENDAR_TITLE")]
    for i in range(7):
        x = -360 + i * 120
        # A deep orange, so white figures stay readable on today's opaque card.
        kids.append(ui("Day%d" % (i + 1), rect(pos=(x, 20), size=(104, 130)),
                       image((0.8, 0.34, 0.06, 0.35), raycast=False), children=[
            label("Title", "DAY %d" % (i + 1), pos=(0, 38), size=(104, 40), font=24,
                  key="CALENDAR_DAY%d" % (i + 1)),
            label("Coins", "%d" % CALENDAR_COINS[i], pos=(0, -20), size=(104, 40), font=28,
                  style=1)]))
        kids.append(ui("TodayPos%d" % (i + 1), rect(pos=(x, 20), size=(10, 10)),
                       image((1, 1, 1, 0), raycast=False)))
        kids.append(ui("CheckPos%d" % (i + 1), rect(pos=(x, -20), size=(10, 10)),
                       image((1, 1, 1, 0), raycast=False)))
    # The marker frames the day picture; the check mark waits off the panel until a claim.
    kids.append(ui("Today", rect(pos=(360, 20), size=(116, 142)),
                   image((1, 1, 1, 0.25), raycast=False)))
    kids.append(ui("CheckMark", rect(pos=(0, -4000), size=(90, 40)), image(GREEN, raycast=False),
                   children=[label("Label", "CLAIMED", size=(90, 40), font=18,
                                   key="CLAIMED")]))
    kids.append(btn("ClaimButton", "CLAIM", [(C, "DailyRewardNew1.ClaimBtn")], pos=(0, -140),
                    size=(240, 76), color=GREEN, font=36, key="CLAIM"))
    script = comp("DailyRewardNew1",
                  daytex=[ref(C + "/Day%d" % d) for d in range(1, 8)],
                  TodayPos=[ref(C + "/TodayPos%d" % d) for d in range(1, 8)],
                  CheckPos=[ref(C + "/CheckPos%d" % d) for d in range(1, 8)],
                  today=ref(C + "/Today"), checkMark=ref(C + "/CheckMark"),
                  totalcoinsadded=CALENDAR_COINS)
    # While the calendar shows, a tap beside it must not reach the menu's buttons (they opened
    # panels under the calendar).
    kids.insert(0, blocker())
    calendar = panel("CalendarPanel", kids, size=(920, 420), components=[script])
    return [overlay_canvas("RewardCalendar", [calendar], order=15)]


def blocker():
    """An invisible screen-wide first child of a panel: it sits behind the panel's own controls
    and takes the taps beside the panel, so nothing behind an open panel reacts."""
    return ui("Blocker", rect(size=(6000, 6000)), image((0, 0, 0, 0)))


def mesh(name):
    return [comp("MeshRenderer", mesh=name)] if have("MeshRenderer") else []


# ---------------------------------------------------------------------------------------------
TRAIN_NAMES = ["City Sprinter", "Coastal Runner", "Mountain Hauler", "Night Express",
               "Bullet Liner", "Royal Steamer"]
TRAIN_SPECS = [("120", "1800", "3"), ("140", "2200", "3"), ("130", "3600", "4"),
               ("160", "3000", "4"), ("220", "5200", "5"), ("150", "4200", "5")]
TRAIN_PRICES = [0, 0, 5000, 10000, 20000, 35000]


def garage_scene():
    G = "Canvas"
    trains = []
    for i in range(6):
        trains.append(obj("Train%d" % (i + 1), mesh("models/train%d_engine" % (i + 1)),
                          euler=(0, 145, 0), scale=(0.5, 0.5, 0.5), active=(i == 0)))
    turntable = obj("Turntable", mesh("models/garage_turntable"), [obj("Trains", [], trains),
                                      obj("Focus", [], position=(0, 1.1, 0))],
                    position=(0, 0, 0))
    sheets, titles = [], []
    for i, (spd, pwr, coaches) in enumerate(TRAIN_SPECS):
        sheets.append(panel("Sheet%d" % (i + 1), [
            label("Heading", "SPECIFICATIONS", pos=(0, 95), size=(300, 40), font=24, color=GOLD,
                  key="GARAGE_SPECIFICATIONS"),
            # Captions from the text table on the left, figures on the right.
            label("Speed", "Top speed", pos=(-30, 40), size=(240, 40), font=22, align=3,
                  key="GARAGE_TOP_SPEED"),
            label("SpeedValue", "%s km/h" % spd, pos=(90, 40), size=(120, 40), font=22, align=5),
            label("Power", "Power", pos=(-30, 0), size=(240, 40), font=22, align=3,
                  key="GARAGE_POWER"),
            label("PowerValue", "%s kW" % pwr, pos=(90, 0), size=(120, 40), font=22, align=5),
            label("Coaches", "Coaches", pos=(-30, -40), size=(240, 40), font=22, align=3,
                  key="GARAGE_COACHES"),
            label("CoachesValue", coaches, pos=(90, -40), size=(120, 40), font=22, align=5),
        ], size=(320, 240), anchor=(0, 0.5), pos=(320, 120), scale=(0.8, 0.8, 1),
            active=(i == 0)))
        titles.append(label("Title%d" % (i + 1), TRAIN_NAMES[i].upper(), anchor=(0.5, 1),
                            pos=(0, -60), size=(700, 80), font=54, style=1, active=(i == 0)))
    store = panel("StorePanel", [
        blocker(),
        label("Title", "COIN STORE", pos=(0, 160), font=44, style=1, key="STORE_TITLE"),
        label("Info", "Watch a short video for 500 free coins", pos=(0, 80), size=(560, 60),
              font=26, key="STORE_INFO"),
        btn("FreeCoinsButton", "FREE COINS", [(G + "/StorePanel", "ButtonActions", "FreeCoins")],
            pos=(0, -10), size=(300, 84), color=GOLD, text_color=DARK, key="FREE_COINS"),
        btn("CloseButton", "CLOSE", [(G + "/StorePanel", "Store.Close")], pos=(0, -150),
            color=GREY, key="CLOSE"),
    ], active=False, components=[
        comp("Store", Particle=ref("Particle"),
             AllButtons=[ref(G + "/StorePanel/FreeCoinsButton"), ref(G + "/StorePanel/CloseButton")]),
        comp("NewButtonActions"),
    ])
    canvas = overlay_canvas(G, [
        obj("Titles", [rect(stretch=(0, 0, 1, 1), size=(0, 0))], titles),
        obj("Sheets", [rect(stretch=(0, 0, 1, 1), size=(0, 0))], sheets),
        panel("MoneyPanel", [
            ui("Coin", rect((0, 0.5), (30, 0), (40, 40)), image((1, 1, 1, 1), sprite="ui/coin.png", raycast=False)),
            ui("MoneyAvailText", rect((0, 0.5), (130, 0), (150, 50)), text("0", 32, GOLD, 5)),
        ], size=(220, 60), anchor=(1, 1), pos=(-140, -50)),
        panel("PriceParent", [
            ui("Coin", rect((0, 0.5), (30, 0), (36, 36)), image((1, 1, 1, 1), sprite="ui/coin.png", raycast=False)),
        ], size=(240, 60), anchor=(0.5, 0), pos=(0, 200), active=False),
        ui("PriceText", rect((0.5, 0), (20, 200), (180, 56)), text("0", 34, GOLD, 4),
           active=False),
        btn("Buy", "BUY", [("GarageManager", "BuyTrain")], anchor=(0.5, 0), pos=(0, 110),
            size=(260, 80), color=ORANGE, active=False, key="GARAGE_BUY"),
        btn("Play", "PLAY", [("GarageManager", "Continue")], anchor=(0.5, 0), pos=(0, 110),
            size=(260, 80), color=GREEN, key="PLAY"),
        # Under the train's data sheet, clear of the price box above BUY.
        btn("TestRun", "TEST RUN", [("TestRunLink", "Open")], anchor=(0, 0.5), pos=(320, -45),
            size=(220, 64), color=(0.2, 0.45, 0.8, 1), font=24, key="GARAGE_TEST_RUN"),
        btn("ShareToUnlock", "SHARE TO UNLOCK", [("GarageManager", "Share")], anchor=(0.5, 0),
            pos=(0, 110), size=(360, 80), color=BLUE, active=False, key="GARAGE_SHARE"),
        # Back to the menu (the garage is otherwise a dead end; Escape belongs to the
        # services' exit prompt).
        btn("BackButton", "BACK", [("MenuLink", "Open")], anchor=(0, 1), pos=(110, -55),
            size=(170, 70), color=GREY, key="BACK"),
        btn("Nextbtn", ">", [("GarageManager", "Next")], anchor=(1, 0.5), pos=(-90, 0),
            size=(100, 120), color=BLUE, font=60),
        btn("Prevbtn", "<", [("GarageManager", "Prev")], anchor=(0, 0.5), pos=(90, 0),
            size=(100, 120), color=BLUE, font=60, active=False),
        btn("FreeCoinsButton", "FREE COINS", [("GarageManager", "WatchVideo")], anchor=(1, 0),
            pos=(-150, 110), size=(230, 70), color=GOLD, text_color=DARK, font=26,
            key="FREE_COINS"),
        # Level with PLAY and above the free-gift countdown in the bottom-left corner.
        btn("StoreButton", "STORE", [("GarageManager", "SowStore")], anchor=(0, 0),
            pos=(130, 110), size=(200, 70), color=ORANGE, font=28, key="GARAGE_STORE"),
        store,
    ])
    buttons = [ref(G + "/" + n) for n in ("Buy", "Play", "ShareToUnlock", "Nextbtn", "Prevbtn",
                                          "FreeCoinsButton", "StoreButton")]
    manager = obj("GarageManager", [comp(
        "TrainSelection", StorePanel=ref(G + "/StorePanel"), PriceParent=ref(G + "/PriceParent"),
        Buy=ref(G + "/Buy"), Play=ref(G + "/Play"), PriceText=ref(G + "/PriceText"),
        MoneyAvailText=ref(G + "/MoneyPanel/MoneyAvailText"), TrainPrices=TRAIN_PRICES,
        AllTrains=[ref("Turntable/Trains/Train%d" % (i + 1)) for i in range(6)],
        AllSpecs=[ref(G + "/Sheets/Sheet%d" % (i + 1)) for i in range(6)],
        AllTitles=[ref(G + "/Titles/Title%d" % (i + 1)) for i in range(6)],
        Nextbtn=ref(G + "/Nextbtn"), Prevbtn=ref(G + "/Prevbtn"), AllButtons=buttons,
        Cam=ref("Main Camera"), ShareToUnlock=ref(G + "/ShareToUnlock"), Particle=ref("Particle"))])
    cam_extra = []
    if have("OrbitCamera"):
        cam_extra.append(comp("OrbitCamera", target=ref("Turntable/Focus"), TrainSelection=True))
    if have("AudioListener"):
        cam_extra.append(comp("AudioListener"))
    cam = camera("Main Camera", pos=(0, 3, -11), euler=(12, 0, 0), color=(0.5, 0.52, 0.58, 1),
                 extra=cam_extra)
    light = obj("Sun", [comp("Light", intensity=1.1)], euler=(38, -150, 0)) if have("Light") else None
    particle = obj("Particle", [comp("RotateUI", speed=0.5)] + mesh("models/garage_sparkle"),
                   position=(0, 1.7, 0), euler=(-90, 0, 0))
    # The showroom's banner on the back wall (models/showroom) says what the room is for.
    banner = obj("BannerText", [comp("TextMesh", text="CHOOSE YOUR TRAIN", characterSize=1.0,
                                     fontStyle=1, anchor=4, alignment=1,
                                     color=[1, 1, 1, 1]),
                                comp("TextObserver", key="GARAGE_BANNER")],
                 position=(0, 8.55, 23.45)) if have("TextMesh") else None
    floor = obj("Floor", mesh("models/showroom") + [
        comp("SceneAmbience", ambientLight=[0.58, 0.58, 0.62, 1], skyColor=[0.75, 0.78, 0.85, 1],
             horizonColor=[0.85, 0.86, 0.9, 1], fog=False)], position=(0, 0, 0))
    test_run = obj("TestRunLink", [{"type": "TestRun"}])
    menu_link = obj("MenuLink", [comp("SceneLink", Scene="Menu")])
    objs = localization() + [cam] + ([light] if light else []) + [floor] + (
        [banner] if banner else []) + [turntable, particle, manager, canvas, test_run, menu_link]
    return {"objects": objs}


# ---------------------------------------------------------------------------------------------
LEVELS = 20
X0, X1 = 1.6, 54.61


def marker_pos(i):
    x = X0 + (X1 - X0) * i / (LEVELS - 1)
    z = [0.0, 1.6, 0.4, -1.4][i % 4]
    return (round(x, 3), 0.0, z)


def star_rating():
    """The services' star-rating panel (shown once, after level 3, when the base document
    asks for it): five stars, RATE for 4 or 5 stars, THANK YOU for fewer."""
    P = "Canvas/RatePopUp"
    stars = [ui(str(n), rect(pos=(-200 + 100 * n, 20), size=(80, 80)), image((0.4, 0.4, 0.4, 1)),
                button((P, "RatePopUp_Trelvo.OnClickRate", n)), children=[
                    ui("Filled", rect(size=(80, 80)), image(GOLD, raycast=False), active=False)])
             for n in range(5)]
    return panel("RatePopUp", [
        label("Title", "ENJOYING THE RIDE?", pos=(0, 120), size=(560, 70), font=40, style=1,
              key="RATE_TITLE")] + stars + [
        btn("RateButton", "RATE", [(P, "RatePopUp_Trelvo.RateButtonClicked")],
            pos=(0, -100), color=GREEN, active=False, key="RATE"),
        btn("ThankYouButton", "THANK YOU", [(P, "RatePopUp_Trelvo.ThankYouButtonClicked")],
            pos=(0, -100), color=BLUE, active=False),
    ], size=(640, 360), active=False, components=[
        comp("RatePopUp_Trelvo", Stars=[ref(P + "/" + str(n)) for n in range(5)],
             RateButton=ref(P + "/RateButton"), ThankYouButton=ref(P + "/ThankYouButton"))])


def level_map_scene():
    markers = []
    for i in range(LEVELS):
        n = "Level%d" % (i + 1)
        stars = [obj("Star%d" % (k + 1), mesh("models/map_star"), position=(-0.45 + 0.45 * k, 1.1, -0.3), active=False) for k in range(3)]
        kids = [
            obj("Base", mesh("models/map_marker")),
            obj("GreenSignal", mesh("models/map_signal"), position=(0.6, 0, 0.2), active=False),
            obj("Lock", mesh("models/map_marker_lock"), active=False),
            obj("Stars", [], stars),
            obj("Flare", mesh("models/map_flare"), position=(0, 1.75, -0.45), euler=(48, 0, 0),
                active=False),
        ]
        if have("TextMesh"):
            # The dark copy comes first so it is drawn under the white number, a backing that
            # keeps the number readable over grass, the lock and the flare.
            kids += [obj("LevelText2", [comp("TextMesh", text=str(i + 1), characterSize=0.85,
                                             fontStyle=1, anchor=4, color=[0.05, 0.05, 0.1, 0.9])],
                         position=(0.07, 1.68, -0.72)),
                     obj("LevelText", [comp("TextMesh", text=str(i + 1), characterSize=0.85,
                                            fontStyle=1, anchor=4, color=[1, 1, 1, 1])],
                         position=(0, 1.75, -0.75))]
        fields = dict(StarImages=[ref("Levels/%s/Stars/Star%d" % (n, k + 1)) for k in range(3)],
                      GreenSignal=ref("Levels/%s/GreenSignal" % n),
                      FlareEffect=ref("Levels/%s/Flare" % n),
                      LockedLook=ref("Levels/%s/Lock" % n))
        if have("TextMesh"):
            fields.update(LevelText=ref("Levels/%s/LevelText" % n),
                          LevelText2=ref("Levels/%s/LevelText2" % n))
        comps = [comp("LevelButton", **fields)]
        if have("BoxCollider"):
            comps.append(comp("BoxCollider", size=[1.6, 1.6, 1.6], center=[0, 0.6, 0]))
        markers.append(obj(n, comps, kids, position=marker_pos(i)))

    paths = []
    depot = (X0 - 2.6, 0.0, -1.0)
    for i in range(LEVELS):
        a = depot if i == 0 else marker_pos(i - 1)
        b = marker_pos(i)
        pts = []
        for k in range(5):
            t = k / 4
            pts.append((round(a[0] + (b[0] - a[0]) * t, 3), 0.05,
                        round(a[2] + (b[2] - a[2]) * t + (0.5 if 0 < k < 4 else 0) * (1 if i % 2 else -1), 3)))
        paths.append(obj("Path%d" % (i + 1), [], [obj("P%d" % k, [], position=p)
                                                for k, p in enumerate(pts)]))
    roads = []
    for i in range(LEVELS - 1):
        a, b = marker_pos(i), marker_pos(i + 1)
        import math
        dx, dz = b[0] - a[0], b[2] - a[2]
        length = math.hypot(dx, dz)
        yaw = math.degrees(math.atan2(dx, dz))
        roads.append(obj("Road%d" % (i + 1), mesh("models/map_road"),
                         position=((a[0] + b[0]) / 2, 0.01, (a[2] + b[2]) / 2),
                         euler=(0, yaw, 0), scale=(1, 1, length)))
    O = "Canvas/Objective"
    objective = obj("Objective", [rect(stretch=(0, 0, 1, 1), size=(0, 0)),
                                  image((0, 0, 0, 0.45)),
                                  comp("ObjectivePopUp", LevelText=ref(O + "/Child/LevelText"),
                                       Star1Target=ref(O + "/Child/Star1Target"),
                                       Star2Target=ref(O + "/Child/Star2Target"),
                                       Star3Target=ref(O + "/Child/Star3Target"),
                                       StopsText=ref(O + "/Child/StopsText"),
                                       TimeText=ref(O + "/Child/TimeText"),
                                       LvlImg=ref(O + "/Child/LvlImg"),
                                       # Rendered from the levels by tools/levelpictures.
                                       LevelImages=["levelpictures/Level%d.png" % n
                                                    for n in range(1, 21)],
                                       Child=ref(O + "/Child"))], [
        panel("Child", [
            ui("LvlImg", rect(pos=(-170, 40), size=(220, 160)), image((1, 1, 1, 1))),
            label("LevelText", "Level 1", pos=(0, 160), size=(500, 60), font=46, style=1),
            label("Star1Caption", "1 star", pos=(60, 90), size=(150, 40), font=24, align=3,
                  color=GOLD, key="MAP_ONE_STAR"),
            label("Star1Target", "0XP", pos=(200, 90), size=(150, 40), font=26, align=5),
            label("Star2Caption", "2 stars", pos=(60, 50), size=(150, 40), font=24, align=3,
                  color=GOLD, key="MAP_TWO_STARS"),
            label("Star2Target", "0XP", pos=(200, 50), size=(150, 40), font=26, align=5),
            label("Star3Caption", "3 stars", pos=(60, 10), size=(150, 40), font=24, align=3,
                  color=GOLD, key="MAP_THREE_STARS"),
            label("Star3Target", "0XP", pos=(200, 10), size=(150, 40), font=26, align=5),
            # Two pairs with a clear gap between them ("2  Time" read as one phrase).
            label("StopsCaption", "Station stops", pos=(-170, -80), size=(240, 40), font=24,
                  align=3, key="MAP_STATION_STOPS"),
            label("StopsText", "0", pos=(-20, -80), size=(80, 40), font=28, align=3),
            label("TimeCaption", "Time", pos=(100, -80), size=(100, 40), font=24, align=3,
                  key="MAP_TIME"),
            label("TimeText", "0:00", pos=(200, -80), size=(120, 40), font=28, align=3),
            btn("StartButton", "START", [(O, "GotoLeve")], pos=(0, -165), color=GREEN,
                key="MAP_START"),
            btn("CloseButton", "X", [(O, "CloseObj")], pos=(300, 200), size=(64, 64),
                color=RED),
        ], size=(680, 460)),
    ], active=False)
    free_gift = obj("FreeGift", [rect(stretch=(0, 0, 1, 1), size=(0, 0)), image((0, 0, 0, 0.5))], [
        panel("FreeGiftChild", [
            label("Title", "FREE GIFT!", pos=(0, 110), font=50, style=1, color=GOLD,
                  key="GIFT_TITLE"),
            label("Info", "500 coins for you", pos=(0, 30), size=(480, 60), font=32,
                  key="GIFT_INFO"),
        ], size=(560, 340)),
        btn("freeClaim", "CLAIM", [("MapManager", "ClaimFreeGift")], pos=(0, -90),
            size=(260, 80), color=GREEN, key="CLAIM"),
    ], active=False)
    # The gift button shows the time to the next gift until one is waiting.
    gift_button = btn("FreeGiftButton", "GIFT", [("MapManager", "showfreegift")], anchor=(1, 1),
                      pos=(-80, -55), size=(110, 80), color=GOLD, text_color=DARK)
    gift_button["components"].append(comp("FreeGiftButton",
                                          Label=ref("Canvas/FreeGiftButton/Label"),
                                          Face=ref("Canvas/FreeGiftButton")))
    canvas = overlay_canvas("Canvas", [
        label("leveltext", "SELECT LEVEL", anchor=(0.5, 1), pos=(0, -55), size=(600, 80),
              font=52, style=1, key="MAP_SELECT_LEVEL"),
        # The play button opens the objectives of the newest unlocked level.
        ui("playbt", rect((1, 1), (-200, -55), (80, 80)), image(GREEN),
           button(("MapManager", "AutoObjective")),
           children=[label("Label", ">", size=(80, 80), font=54)]),
        btn("BackButton", "BACK", [("MapManager", "Back")], anchor=(0, 1), pos=(110, -55),
            size=(170, 70), color=GREY, key="BACK"),
        gift_button,
        objective, free_gift, star_rating(),
    ])
    cam_extra = [comp("AudioListener")] if have("AudioListener") else []
    cam = camera("MapCamera", pos=(X0, 6.5, -6.0), euler=(48, 0, 0), color=(0.45, 0.7, 0.95, 1),
                 extra=cam_extra, fov=45)
    manager = obj("MapManager", [comp(
        "LevelSelection", LevelContainer=ref("Levels"), PathsContainer=ref("Paths"),
        playbt=ref("Canvas/playbt"), leveltext=ref("Canvas/leveltext"), Train=ref("MiniTrain"),
        MyCam=ref("MapCamera"), freeClaim=ref("Canvas/FreeGift/freeClaim"),
        FreeGiftChild=ref("Canvas/FreeGift/FreeGiftChild"), Objective=ref("Canvas/Objective"),
        FreeGift=ref("Canvas/FreeGift"))])
    light = [obj("Sun", [comp("Light", intensity=1.0)], euler=(55, -20, 0))] if have("Light") else []
    ground = obj("Ground", mesh("models/map_ground"), position=((X0 + X1) / 2, 0, 0),
                 scale=(80, 1, 30))
    train = obj("MiniTrain", mesh("models/map_train"), position=depot)
    scenery = obj("Scenery", mesh("models/map_scenery"))
    return {"objects": localization() + [cam] + light + [ground, scenery, obj("Roads", [], roads),
                                        obj("Levels", [], markers), obj("Paths", [], paths),
                                        train, manager, canvas,
                                        obj("StarRating", [comp("RatePopHandler",
                                                                RatePopObj=ref("Canvas/RatePopUp"))])]}


# ---------------------------------------------------------------------------------------------
def loading_scene():
    canvas = overlay_canvas("Canvas", [
        fullscreen("Background", (0.1, 0.16, 0.3, 1), raycast=False),
        label("Title", "LOADING", pos=(0, 150), size=(600, 90), font=64, style=1,
              key="LOADING"),
        ui("BarBack", rect(pos=(0, 0), size=(760, 40)), image((0, 0, 0, 0.6), raycast=False)),
        ui("Bar", rect(pos=(0, 0), size=(750, 30)),
           image(ORANGE, raycast=False, type=3, fillMethod=0, fillOrigin=0, fillAmount=0)),
        ui("infotext", rect((0.5, 0), (0, 110), (1100, 60)), text("", 30, (1, 1, 1, 0.9))),
        # High enough that its corners clear the "Loading." text as it turns.
        ui("Spinner", rect((1, 0), (-110, 135), (90, 90)), image(GOLD, raycast=False),
           comp("loadRotater", bg=ref("Canvas/Spinner/Glow"),
                loadingTxt=ref("Canvas/LoadingText")),
           children=[ui("Glow", rect(size=(130, 130)), image((1, 1, 1, 0.25), raycast=False))]),
        ui("LoadingText", rect((1, 0), (-110, 40), (200, 40)), text("Loading.", 26, align=3)),
    ])
    return {"objects": localization() + [
        camera("Main Camera", ortho=True, color=(0.1, 0.16, 0.3, 1)), canvas,
                        obj("LoadingManager", [comp("Loading", Bar=ref("Canvas/Bar"),
                                                    infotext=ref("Canvas/infotext"))])]}


def level_failed_scene():
    canvas = overlay_canvas("Canvas", [
        fullscreen("Background", (0.25, 0.06, 0.06, 0.95), raycast=False),
        label("Headline", "DERAILED!", pos=(0, 170), size=(800, 100), font=80, style=1,
              color=(1, 0.4, 0.3, 1)),
        label("Reason", "The train left the track. Keep to the speed limits on curves.",
              pos=(0, 60), size=(1000, 60), font=32),
        btn("RetryButton", "RETRY", [("FailManager", "Retry")], pos=(-160, -120), color=ORANGE,
            key="RETRY"),
        btn("HomeButton", "HOME", [("FailManager", "GoHome")], pos=(160, -120), color=BLUE,
            key="HOME"),
    ])
    return {"objects": localization() + [
        camera("Main Camera", ortho=True, color=(0.2, 0.05, 0.05, 1)), canvas,
                        obj("FailManager", [comp("LevelFail", AllButtons=[
                            ref("Canvas/RetryButton"), ref("Canvas/HomeButton")])])]
            + sound_manager()}


def friends_panel(F):
    """The social friends panel: CONNECT until signed in with the social app, then the
    friends' rows and INVITE."""
    row = ui("ItemTemplate", rect((0.5, 1), (0, -20), (260, 50)), image((1, 1, 1, 0.15)),
             comp("UserItem", Name=ref(F + "/Content/ItemTemplate/Name"),
                  ProfilePicture=ref(F + "/Content/ItemTemplate/Picture")),
             children=[ui("Picture", rect((0, 0.5), (30, 0), (40, 40)), image((0.55, 0.65, 0.9, 1), raycast=False)),
                       label("Name", "", anchor=(0, 0.5), pos=(150, 0), size=(180, 40), font=22,
                             align=3)], active=False)
    return panel("FriendsPanel", [
        label("Title", "FRIENDS", pos=(0, 170), size=(280, 50), font=32, style=1),
        btn("LoginButton", "CONNECT", [(F, "FacebookRequestFriendsHandler.LoginButton")],
            pos=(0, 100), size=(240, 60), color=BLUE, font=24),
        btn("RequestButton", "INVITE", [(F, "FacebookRequestFriendsHandler.SendGameRequestToFriends")],
            pos=(0, -170), size=(240, 60), color=GREEN, font=24, active=False),
        ui("Content", rect((0.5, 0.5), (0, 60), (280, 240), pivot=(0.5, 1)), children=[row]),
    ], size=(300, 440), anchor=(1, 0.5), pos=(-170, 0), components=[
        comp("FacebookRequestFriendsHandler", m_FacebookLoginButton=ref(F + "/LoginButton"),
             m_FacebookRequestButton=ref(F + "/RequestButton")),
        comp("FacebookFriendsHandler", ScrollView=ref(F), Content=ref(F + "/Content"),
             ItemTemplate=ref(F + "/Content/ItemTemplate"))])


def login_scene():
    """The sign-in page: both agreements ticked, go on as a guest or sign in with the social
    app or the short-message service; the hub's NextScene opens after."""
    C = "Canvas"

    def agreement(name, caption, y, page):
        path = C + "/" + name
        return ui(name, rect(pos=(-190, y), size=(620, 60)), children=[
            ui("Box", rect((0, 0.5), (30, 0), (48, 48)), image((1, 1, 1, 1)),
               comp("Toggle", isOn=False, graphic=ref(path + "/Box/Check")),
               children=[ui("Check", rect(size=(32, 32)), image(GREEN, raycast=False))]),
            label("Label", caption, anchor=(0, 0.5), pos=(300, 0), size=(440, 50), font=26,
                  align=3),
            btn("Read", "READ", [("LoginPage", page)], anchor=(1, 0.5), pos=(40, 0),
                size=(110, 48), color=GREY, font=22),
        ])

    canvas = overlay_canvas(C, [
        fullscreen("Background", (0.1, 0.16, 0.3, 1), raycast=False),
        label("Title", "SIGN IN", pos=(-150, 260), size=(600, 90), font=64, style=1),
        btn("BackButton", "BACK", [("LoginPage", "Back")], anchor=(0, 1), pos=(110, -55),
            size=(170, 70), color=GREY, key="BACK"),
        agreement("Privacy", "I agree to the privacy policy", 140, "PrivacyPolicy"),
        agreement("Agreement", "I agree to the user agreement", 70, "UserAgreements"),
        btn("GuestButton", "PLAY AS GUEST", [("LoginPage", "Guest")], pos=(-150, -40),
            size=(360, 76), color=GREEN),
        btn("FacebookButton", "FACEBOOK", [("LoginPage", "Facebook")], pos=(-340, -140),
            size=(340, 76), color=BLUE),
        btn("TwitterButton", "TWITTER", [("LoginPage", "Twitter")], pos=(40, -140),
            size=(340, 76), color=BLUE),
        label("Loading", "Loading...", pos=(-150, -250), size=(400, 60), font=30, active=False),
        friends_panel(C + "/FriendsPanel"),
    ])
    page = obj("LoginPage", [comp("LoginSceneCalls", Loading=ref(C + "/Loading"),
                                  privacyPolicyCheckbox=ref(C + "/Privacy/Box"),
                                  userAgreementCheckbox=ref(C + "/Agreement/Box"))])
    return {"objects": [camera("Main Camera", ortho=True, color=(0.1, 0.16, 0.3, 1)), canvas,
                        page]}


# ---------------------------------------------------------------------------------------------
MONEY = [500, 600, 700, 800, 900, 1000, 1100, 1200, 1300, 1400,
         1500, 1600, 1700, 1800, 1900, 2000, 2200, 2400, 2600, 3000]
ALL_MSGS = ["TIME UP!", "CRASHED!", "WRONG STATION!"]
MSGS2 = ["You ran out of time before the last station.",
         "Your train hit another vehicle or a barricade.",
         "You stopped at a station that was not on your route."]
# Their rows of the text table, so the failure screen speaks the player's language.
ALL_MSGS_KEYS = ["FAIL_TIMEOUT", "FAIL_CRASHED", "FAIL_WRONG_STATION"]
MSGS2_KEYS = ["FAIL_TIMEOUT_LINE", "FAIL_CRASHED_LINE", "FAIL_WRONG_STATION_LINE"]


def level_complete_scene():
    C = "Canvas"
    stars = [ui("Star%d" % (k + 1), rect(pos=(-150 + 150 * k, 170 + (20 if k == 1 else 0)),
                                         size=(110, 110)), image((1, 1, 1, 1), sprite="ui/star.png", raycast=False, preserveAspect=True),
                active=False) for k in range(3)]
    # Dim stars under the earned ones, so the screen shows how many of three were earned.
    slots = [ui("StarSlot%d" % (k + 1), rect(pos=(-150 + 150 * k, 170 + (20 if k == 1 else 0)),
                                             size=(110, 110)),
                image((1, 1, 1, 0.16), sprite="ui/star.png", raycast=False, preserveAspect=True))
             for k in range(3)]
    rate = obj("RatePanel", [rect(stretch=(0, 0, 1, 1), size=(0, 0)), image((0, 0, 0, 0.55))], [
        panel("RateChild", [
            label("Title", "ENJOYING THE RIDE?", pos=(0, 100), size=(560, 70), font=40, style=1,
                  key="RATE_TITLE"),
            label("Info", "Please rate the game", pos=(0, 30), size=(500, 50), font=30,
                  key="RATE_INFO"),
        ], size=(600, 320)),
        btn("RateBtn", "RATE", [("ResultManager", "Rate")], pos=(-120, -80), color=GREEN,
            key="RATE"),
        btn("CloseRate", "LATER", [("ResultManager", "CloseRate")], pos=(120, -80), color=GREY,
            key="LATER"),
    ], active=False)
    gift = obj("FreeGift", [rect(stretch=(0, 0, 1, 1), size=(0, 0)), image((0, 0, 0, 0.5))], [
        panel("Box", [label("Title", "FREE GIFT! 500 COINS", pos=(0, 40), size=(540, 70),
                            font=40, color=GOLD, key="RESULT_GIFT")], size=(600, 260)),
        btn("CloseFreeGift", "COLLECT", [("ResultManager", "CloseFreeGift")], pos=(0, -70),
            color=GREEN, key="COLLECT"),
    ], active=False)
    canvas = overlay_canvas(C, [
        fullscreen("Background", (0.07, 0.2, 0.12, 0.95), raycast=False),
        label("Headline", "LEVEL COMPLETE", anchor=(0.5, 1), pos=(0, -70), size=(900, 100),
              font=70, style=1, color=GOLD, key="RESULT_COMPLETE"),
    ] + slots + stars + [
        label("XPCaption", "XP", pos=(-110, 40), size=(200, 60), font=36, align=5,
              key="RESULT_XP"),
        ui("XPText", rect(pos=(130, 40), size=(240, 60)), text(": 0", 38, align=3)),
        label("RewardCaption", "Reward", pos=(-110, -20), size=(200, 60), font=36, align=5,
              key="RESULT_REWARD"),
        ui("RewardText", rect(pos=(130, -20), size=(240, 60)), text(": 0", 38, GOLD, 3)),
        btn("HomeButton", "HOME", [("ResultManager", "GoHome")], anchor=(0.5, 0), pos=(-300, 110),
            color=BLUE, key="HOME"),
        btn("DoubleButton", "2X COINS", [("ResultManager", "DoubleCoins")], anchor=(0.5, 0),
            pos=(0, 110), color=GOLD, text_color=DARK, key="DOUBLE_COINS"),
        btn("NextButton", "NEXT", [("ResultManager", "NextLevel")], anchor=(0.5, 0),
            pos=(300, 110), color=GREEN, key="NEXT"),
        btn("ShareButton", "SHARE", [("ResultManager", "ShareNormal")], anchor=(1, 1),
            pos=(-110, -60), size=(170, 64), color=BLUE, font=26, key="SHARE"),
        btn("MoreGamesButton", "MORE GAMES", [("ResultManager", "mGames")], anchor=(0, 1),
            pos=(140, -60), size=(230, 64), color=GREY, font=24, key="MORE_GAMES"),
        rate, gift,
    ])
    buttons = [ref(C + "/" + n) for n in ("HomeButton", "DoubleButton", "NextButton", "ShareButton")]
    # FreeGiftOffer opens the free-gift panel when a gift is waiting (docs/frontend.md).
    manager = obj("ResultManager", [comp(
        "FreeGiftOffer", Panel=ref(C + "/FreeGift"), Box=ref(C + "/FreeGift/Box")), comp(
        "LevelComplete", Stars=[ref(C + "/Star%d" % (k + 1)) for k in range(3)],
        XPText=ref(C + "/XPText"), RewardText=ref(C + "/RewardText"), AllButtons=buttons,
        Money=MONEY, FreeGift=ref(C + "/FreeGift"), RatePanel=ref(C + "/RatePanel"),
        RateChild=ref(C + "/RatePanel/RateChild"), RateBtn=ref(C + "/RatePanel/RateBtn"))])
    return {"objects": localization() + [
        camera("Main Camera", ortho=True, color=(0.05, 0.15, 0.09, 1)), canvas,
                        manager] + sound_manager()}


def level_fail_scene():
    C = "Canvas"
    canvas = overlay_canvas(C, [
        fullscreen("Background", (0.25, 0.07, 0.07, 0.95), raycast=False),
        ui("msg", rect(pos=(0, 170), size=(900, 100)), text("", 76, (1, 0.45, 0.35, 1), 4, style=1)),
        ui("msg2", rect(pos=(0, 60), size=(1100, 60)), text("", 32)),
        btn("RetryButton", "RETRY", [("FailManager", "Retry")], pos=(-160, -120), color=ORANGE,
            key="RETRY"),
        btn("HomeButton", "HOME", [("FailManager", "GoHome")], pos=(160, -120), color=BLUE,
            key="HOME"),
        btn("MoreGamesButton", "MORE GAMES", [("FailManager", "mGames")], anchor=(1, 0),
            pos=(-150, 60), size=(230, 64), color=GREY, font=24, key="MORE_GAMES"),
    ])
    manager = obj("FailManager", [comp("LevelFail", msg=ref(C + "/msg"), msg2=ref(C + "/msg2"),
                                       AllMsgs=ALL_MSGS, msgs2=MSGS2,
                                       AllMsgsKeys=ALL_MSGS_KEYS, msgs2Keys=MSGS2_KEYS,
                                       AllButtons=[ref(C + "/RetryButton"),
                                                   ref(C + "/HomeButton"),
                                                   ref(C + "/MoreGamesButton")])])
    return {"objects": localization() + [
        camera("Main Camera", ortho=True, color=(0.2, 0.05, 0.05, 1)), canvas,
                        manager] + sound_manager()}


# Content-relative file -> the function that builds it.
SCENES = [
    ("scenes/Menu.scene.json", menu_scene),
    ("scenes/TrainSelection.scene.json", garage_scene),
    ("scenes/LevelSelection.scene.json", level_map_scene),
    ("scenes/Loading.scene.json", loading_scene),
    ("scenes/levelFailed.scene.json", level_failed_scene),
    ("scenes/Login.scene.json", login_scene),
    # The result screens' layouts; the level room's scene files may use them as they are.
    ("frontend/LevelComplete.scene.json", level_complete_scene),
    ("frontend/LevelFail.scene.json", level_fail_scene),
]


def main(argv):
    check = "--check" in argv
    forced = {os.path.abspath(a) for a in argv if not a.startswith("--")}
    try:
        with open(RECORD) as f:
            record = json.load(f)
    except FileNotFoundError:
        record = {}
    differ, kept = [], []
    for rel, build in SCENES:
        path = os.path.join(CONTENT, rel)
        shown = os.path.relpath(path, ROOT)
        new = render(build())
        try:
            with open(path) as f:
                old = f.read()
        except FileNotFoundError:
            old = None
        if old == new:
            record[rel] = digest(new)
            continue
        differ.append(shown)
        if check:
            continue
        edited = old is not None and digest(old) != record.get(rel)
        if edited and os.path.abspath(path) not in forced:
            kept.append(shown)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(new)
        record[rel] = digest(new)
        print("wrote " + shown)
    if check:
        for shown in differ:
            print(shown + " differs from what make_scenes.py writes")
        return 1 if differ else 0
    with open(RECORD, "w") as f:
        json.dump(record, f, indent=1, sort_keys=True)
        f.write("\n")
    for shown in kept:
        print(shown + " was edited by hand since make_scenes.py wrote it: not overwritten. "
              "Port the edit into frontend/scenegen/make_scenes.py and run it again, or pass "
              "--force " + shown + " to replace the edit.", file=sys.stderr)
    return 1 if kept else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
