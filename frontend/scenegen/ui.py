"""Small builders for scene JSON: objects, UI elements and component records.

Scene files are content; these helpers only keep the front-end layouts short and consistent.
Positions of UI elements are canvas units (reference pixels of a 1280x800 layout).
"""

REF_W, REF_H = 1280, 800


def ref(path):
    return {"ref": path}


def obj(name, components=None, children=None, position=None, scale=None, euler=None,
        active=True, tag=None, layer=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if not active:
        o["active"] = False
    if position is not None:
        o["position"] = list(position)
    if euler is not None:
        o["euler"] = list(euler)
    if scale is not None:
        o["scale"] = list(scale)
    o["components"] = components or []
    if children:
        o["children"] = children
    return o


def comp(type_, **fields):
    return {"type": type_, "fields": fields}


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5), stretch=None):
    """A RectTransform. `stretch` = (minx, miny, maxx, maxy) stretches between anchors."""
    if stretch:
        amin, amax = [stretch[0], stretch[1]], [stretch[2], stretch[3]]
    else:
        amin, amax = list(anchor), list(anchor)
    return comp("RectTransform", anchorMin=amin, anchorMax=amax, pivot=list(pivot),
                sizeDelta=list(size), anchoredPosition=list(pos))


def image(color=(1, 1, 1, 1), sprite=None, raycast=True, **extra):
    f = {"color": list(color), "raycastTarget": raycast}
    if sprite:
        f["sprite"] = sprite
    f.update(extra)
    return {"type": "Image", "fields": f}


def text(s, size=28, color=(1, 1, 1, 1), align=4, raycast=False, style=0):
    return comp("Text", text=s, fontSize=size, color=list(color), alignment=align,
                raycastTarget=raycast, fontStyle=style, horizontalOverflow=1)


def button(*calls):
    """calls: (targetPath, "Method") or (targetPath, "Method", argument)."""
    bindings = []
    for c in calls:
        b = [ref(c[0]) if c[0] else None, c[1]]
        if len(c) > 2:
            b.append(c[2])
        bindings.append(b)
    return comp("Button", onClick=bindings)


def ui(name, r, *components, children=None, active=True, scale=None):
    return obj(name, [r] + list(components), children, active=active, scale=scale)


def label(name, s, anchor=(0.5, 0.5), pos=(0, 0), size=(400, 60), font=28,
          color=(1, 1, 1, 1), align=4, style=0, active=True, key=None):
    """key: row of the text table that replaces `s` in the chosen language."""
    comps = [text(s, font, color, align, style=style)]
    if key:
        comps.append(comp("UITextObserver", key=key))
    return ui(name, rect(anchor, pos, size), *comps, active=active)


def btn(name, caption, calls, anchor=(0.5, 0.5), pos=(0, 0), size=(240, 72),
        color=(0.95, 0.55, 0.1, 1), font=30, text_color=(1, 1, 1, 1), active=True,
        scale=None, extra_children=None, key=None):
    kids = [label("Label", caption, size=size, font=font, color=text_color, key=key)]
    if extra_children:
        kids += extra_children
    return ui(name, rect(anchor, pos, size), image(color), button(*calls), children=kids,
              active=active, scale=scale)


def overlay_canvas(name, children, order=0, raycasts=True, extra=None):
    comps = [comp("RectTransform"),
             comp("Canvas", renderMode=0, sortingOrder=order, raycasts=raycasts,
                  uiScaleMode=1, referenceResolution=[REF_W, REF_H], matchWidthOrHeight=1.0)]
    if extra:
        comps += extra
    return obj(name, comps, children)


# Panels are opaque: the screen behind a panel must not show through its texts.
def panel(name, children, size=(640, 440), color=(0.08, 0.12, 0.22, 1), active=True,
          anchor=(0.5, 0.5), pos=(0, 0), components=None, scale=None):
    comps = [rect(anchor, pos, size), image(color)] + (components or [])
    return obj(name, comps, children, active=active, scale=scale)


def fullscreen(name, color, raycast=True, children=None, active=True):
    return ui(name, rect(stretch=(0, 0, 1, 1), size=(0, 0)), image(color, raycast=raycast),
              children=children, active=active)


LANGUAGES = ["English", "French", "ChineseSimplified"]


def localization():
    """The text table (kept across scenes by its first copy) and this scene's language
    service; put first in a scene so the table is loaded before any text asks."""
    return [obj("TextReader", [comp("TextReader")]),
            obj("LanguageHandler", [comp("LanguageHandler")])]


def language_dropdown(name, path, anchor=(0.5, 0.5), pos=(0, 0), size=(260, 60), font=28,
                      color=(1, 1, 1, 1)):
    """A dropdown of the table's languages at scene path `path`; a choice switches them."""
    caption = label("Caption", LANGUAGES[0], size=size, font=font, color=(0.1, 0.1, 0.1, 1))
    return ui(name, rect(anchor, pos, size), image(color),
              comp("Dropdown", options=LANGUAGES, captionText=ref(path + "/Caption"),
                   onValueChanged=[[ref(path), "SelectLanguageHandler.SelectLanguage"]]),
              comp("SelectLanguageHandler", dropDownListMultiLanguage=ref(path)),
              children=[caption])
