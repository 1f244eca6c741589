#!/usr/bin/env python3
"""Writes the demo data set of tools/fakeservice/demo/ (run from the repo root).

Links use "{{base}}" (the fake service's own address) and "{{media:HOST}}" (a loopback origin
per media host), which the fake service fills as it serves, so no demo link leaves the machine.
"""
import copy
import json
import os
import shutil
from posts import *

m = demo_media
OUT = "tools/fakeservice/demo"
ACCOUNT = "demo_user"

SUBS = [
    # name, title, subscribers, subscribed, words
    ("pics", "Pictures and Images", 30120456, True, "harbour fog lantern meadow bridge orchard"),
    ("aww", "Cute animals", 34011002, True, "kitten puppy otter duckling hedgehog fawn"),
    ("linux", "Linux news and help", 910233, True, "kernel desktop shell driver release terminal"),
    ("cooking", "Cooking at home", 3400120, False, "bread curry dumpling soup pastry risotto"),
    ("askscience", "Ask a scientist", 24800300, True, "comet enzyme plate glacier neuron photon"),
    ("gifs", "Moving pictures", 21500000, False, "loop spin jump splash wobble drift"),
    ("videos", "Videos", 26700000, True, "clip talk trailer concert tour lecture"),
    ("EarthPorn", "Pictures of the land", 23000000, False, "canyon ridge fjord dune volcano tundra"),
]


def kinds(sub, pid, word, i):
    """One post per kind the builder tells apart (no YouTube or streamable in the demo)."""
    slug = "%s_%s" % (word, pid)
    k = i % 14
    common = dict(score=50 + 37 * i, comments=3 + 5 * i, created=1703079000.0 - 3600 * i,
                  likes=["absent", True, False, None][i % 4], saved=i % 4 == 1, gilded=1 if i % 5 == 2 else 0,
                  flair=("Photo &amp; Story" if i % 3 == 0 else None),
                  thumbnail=m("b.thumbs.redditmedia.com", "%s.jpg" % slug))
    t = word.capitalize()
    if k == 0:
        return post(pid, sub, "%s at first light" % t, m("i.redd.it", slug + ".jpg"), "i.redd.it", hint="image",
                    prev=preview(m, slug, 5), **common)
    if k == 1:
        return post(pid, sub, "%s, no extension" % t, m("imgur.com", "Qx" + pid), "imgur.com", hint="image", **common)
    if k == 2:
        return post(pid, sub, "%s on a loop" % t, m("i.imgur.com", "Gv" + pid + ".gifv"), "i.imgur.com", hint="link",
                    prev=preview(m, slug, 0), **common)
    if k == 3:
        return post(pid, sub, "%s, animated" % t, m("i.redd.it", slug + ".gif"), "i.redd.it", hint="image",
                    prev=preview(m, slug, 4, mp4=True), **common)
    if k == 4:
        return post(pid, sub, "%s in webm" % t, m("i.imgur.com", "Wv" + pid + ".webm"), "i.imgur.com", hint="link", **common)
    if k == 5:
        return post(pid, sub, "%s clip" % t, m("v.redd.it", "v" + pid), "v.redd.it", hint="hosted:video",
                    prev=preview(m, slug, 3), media=hosted_video(m, "v" + pid), **common)
    if k == 6:
        return post(pid, sub, "%s clip still processing" % t, m("v.redd.it", "p" + pid), "v.redd.it", **common)
    if k == 7:
        return post(pid, sub, "%s album" % t, m("imgur.com", "a/Al" + pid), "imgur.com", hint="link", **common)
    if k == 8:
        # A gallery of the image host: its album API answers 404 and its gallery API the pictures.
        return post(pid, sub, "%s gallery" % t, m("imgur.com", "gallery/Ga" + pid), "imgur.com", hint="link", **common)
    if k == 9:
        return post(pid, sub, "Question about the %s &amp; more" % word, "{{base}}/r/%s/comments/%s/%s/" % (sub, pid, slug),
                    "self." + sub, is_self=True,
                    selftext="What makes a **%s** work?\n\nSee [the wiki]({{base}}/pages/%s.html) &amp; reply." % (word, word),
                    # The account's own text post, to edit in the demo.
                    author=ACCOUNT if sub == "linux" else "quietfern", **common)
    if k == 10:
        return post(pid, sub, "Notes on the %s" % word, "{{base}}/pages/%s.html?id=%s&amp;ref=feed" % (word, pid),
                    "example.org", hint="link", prev=preview(m, slug, 3), **common)
    if k == 11:
        return post(pid, sub, "Crosspost: %s" % word, "/r/%s/comments/x%s/%s/" % (sub, pid, slug), "reddit.com", **common)
    if k == 12:
        return post(pid, sub, "%s from the old upload host" % t, m("i.reddituploads.com", "u" + pid + "?fit=max&amp;h=1536"),
                    "i.reddituploads.com", prev=preview(m, slug, 2), **common)
    c = dict(common)
    return post(pid, sub, "%s, unblurred" % t, m("i.redd.it", slug + "-n.jpg"), "i.redd.it", hint="image",
                prev=preview(m, slug, 3), over_18=True, **c)


def award(name, count):
    return {"name": name, "count": count, "icon_url": m("i.redd.it", "award_%s.png" % name),
            "resized_icons": [{"url": m("i.redd.it", "award_%s_16.png" % name), "width": 16, "height": 16}]}


# The front page's first page: one post of each kind the cards mark. The history seed makes
# "fs07" read and gives "fs08" new comments.
HISTORY = [("fs07", 5), ("fs08", 2)]


def showcase():
    base = dict(created=1703079000.0, thumbnail=m("b.thumbs.redditmedia.com", "showcase.jpg"))
    shown = [
        post("fs00", "linux", "Welcome to the demo: a pinned text post", "{{base}}/r/linux/comments/fs00/welcome/",
             "self.linux", is_self=True, selftext=("Everything here comes from the **offline demo**.\n\nRead [the kernel post]({{base}}/r/linux/comments/li200/) "
                                               "or [r/aww](/r/aww), or an [outside article]({{base}}/pages/article)."), stickied=True,
             flair="Announcement", score=420, comments=12, **base),
        post("fs01", "pics", "Harbour at first light", m("i.redd.it", "harbour_fs01.jpg"), "i.redd.it", hint="image",
             prev=preview(m, "harbour_fs01", 5), flair="Photo &amp; Story", score=2210, comments=48, **base),
        post("fs02", "gifs", "Otter spin, animated", m("i.redd.it", "otter_fs02.gif"), "i.redd.it", hint="image",
             prev=preview(m, "otter_fs02", 4, mp4=True), score=930, comments=22, **base),
        post("fs03", "videos", "Glacier clip", m("v.redd.it", "vfs03"), "v.redd.it", hint="hosted:video",
             prev=preview(m, "glacier_fs03", 3), media=hosted_video(m, "vfs03"), score=1200, comments=31, **base),
        post("fs04", "EarthPorn", "Canyon album", m("imgur.com", "a/Alfs04"), "imgur.com", hint="link", score=640,
             comments=9, **base),
        post("fs05", "cooking", "Notes on the dumpling", "{{base}}/pages/dumpling.html?id=fs05", "example.org",
             hint="link", prev=preview(m, "dumpling_fs05", 3), score=310, comments=17, **base),
        post("fs06", "videos", "Lecture on the comet (video site)", m("youtube.com", "watch?v=fs06"),
             "youtube.com", hint="rich:video", prev=preview(m, "comet_fs06", 3), score=280, comments=6, **base),
        post("fs07", "askscience", "Question about the photon, already read", "{{base}}/r/askscience/comments/fs07/q/",
             "self.askscience", is_self=True, selftext="Why does a **photon** have no mass?", flair="Physics",
             score=150, comments=5, **base),
        post("fs08", "linux", "Kernel release thread (new comments)", "{{base}}/r/linux/comments/fs08/k/",
             "self.linux", is_self=True, score=760, comments=9, **base),
        post("fs09", "linux", "Crosspost: the terminal", "/r/linux/comments/li200/terminal/", "reddit.com",
             score=90, comments=2, **base),
        post("fs10", "pics", "Meadow, unblurred", m("i.redd.it", "meadow_fs10-n.jpg"), "i.redd.it", hint="image",
             prev=preview(m, "meadow_fs10", 3), over_18=True, score=75, comments=4, **base),
    ]
    shown[1]["data"]["all_awardings"] = [award("gold", 2), award("helpful", 1)]
    shown[3]["data"]["all_awardings"] = [award("silver", 1)]
    return shown


def history_xml():
    ns = "http://schemas.datacontract.org/2004/07/Brindlecap.Models"
    entries = "".join("<ViewedPostModel><Article>%s</Article><CommentCount>%d</CommentCount>"
                      "<ViewedTimestamp>1703079000</ViewedTimestamp></ViewedPostModel>" % e for e in HISTORY)
    return ('<?xml version="1.0" encoding="utf-8"?><ArrayOfViewedPostModel xmlns="%s" '
            'xmlns:i="http://www.w3.org/2001/XMLSchema-instance">%s</ArrayOfViewedPostModel>\n' % (ns, entries))


def pages(folder, sub_of, prefix, words, count=2, per=7, start=0, first=None):
    if first is not None:
        dump("%s/%s/page1.json" % (OUT, folder), listing(first, "t3_" + first[-1]["data"]["id"]))
    for page in range(count):
        children = []
        for j in range(per):
            i = start + page * per + j
            pid = "%s%02d" % (prefix, i)
            sub = sub_of(i)
            children.append(kinds(sub, pid, words[i % len(words)], i))
            if pid == "as401":
                # Its comment page is the generated 3,000-comment thread (make-comments.py): the
                # listing says so, so the long thread is found from the list.
                children[-1]["data"]["num_comments"] = 3000
        if page == 0 and start == 0 and first is None:
            children[0]["data"]["stickied"] = True
        after = "t3_" + children[-1]["data"]["id"] if page + 1 < count else None
        number = page + 1 + (first is not None)
        dump("%s/%s/page%d.json" % (OUT, folder, number), listing(children, after))


def about_template():
    with open("tests/fixtures/fakeservice/r/pics/about.json") as f:
        return json.load(f)


def about(template, name, title, subscribers, subscribed, words):
    a = copy.deepcopy(template)
    d = a["data"]
    d.update({
        "display_name": name, "display_name_prefixed": "r/" + name, "title": title, "name": "t5_" + name.lower()[:6],
        "subscribers": subscribers, "user_is_subscriber": subscribed, "url": "/r/%s/" % name,
        "icon_img": "{{base}}/icons/%s.png?size=256" % name, "community_icon": "",
        "public_description": "%s. Be kind." % title,
        "description": ("**Welcome to r/%s**\n\n[ ] Read the rules before posting\n\n"
                        "* [Wiki]({{base}}/pages/%s-wiki.html)\n* [Related: r/%s](/r/%s)\n* [ ](/r/%s) hidden link\n\n"
                        "Topics: %s." % (name, name, SUBS[0][0], SUBS[0][0], SUBS[1][0], words.replace(" ", ", "))),
        "header_img": None, "banner_img": "", "over18": False, "lang": "en",
    })
    if name == "linux":
        # The long side bar shows every markdown construct; the common lines follow it.
        with open(os.path.join(os.path.dirname(__file__), "linux-sidebar.md")) as f:
            d["description"] = f.read() + "\n" + d["description"]
    return a


def main():
    # The unread inbox is written by hand (the background program's check reads it): kept.
    unread = os.path.join(OUT, "message", "unread.json")
    kept = open(unread).read() if os.path.exists(unread) else None
    shutil.rmtree(OUT, ignore_errors=True)
    if kept is not None:
        os.makedirs(os.path.dirname(unread), exist_ok=True)
        with open(unread, "w") as f:
            f.write(kept)
    all_words = " ".join(s[4] for s in SUBS).split()
    names = [s[0] for s in SUBS]
    pages("frontpage/posts", lambda i: names[i % len(names)], "fp", all_words, first=showcase())
    # The demo home's viewed-post history (outside the served data; scripts/run puts it in place).
    os.makedirs("tools/fakeservice/demo-home", exist_ok=True)
    with open("tools/fakeservice/demo-home/SavedHistory.txt", "w") as f:
        f.write(history_xml())
    pages("r/all/posts", lambda i: names[(i + 3) % len(names)], "al", all_words[5:])
    pages("r/popular/posts", lambda i: names[(i + 5) % len(names)], "pp", all_words[9:])
    template = about_template()
    for n, (name, title, subscribers, subscribed, words) in enumerate(SUBS):
        pages("r/%s/posts" % name, lambda i, name=name: name, name[:2].lower() + "%d" % n, words.split(), start=0)
        dump("%s/r/%s/about.json" % (OUT, name), about(template, name, title, subscribers, subscribed, words))
    abouts = [about(template, *s) for s in SUBS]
    mine = [a for a, s in zip(abouts, SUBS) if s[3]]
    dump(OUT + "/subreddits/mine/subscriber/page1.json", listing(mine[:3], after=mine[2]["data"]["name"]))
    dump(OUT + "/subreddits/mine/subscriber/page2.json", listing(mine[3:], after=None))
    dump(OUT + "/subreddits/default/page1.json", listing(abouts[:6], after=None))

    # The demo account's saved things: posts with comments among them.
    saved = []
    for i in range(8):
        saved.append(kinds(names[i % len(names)], "sv%02d" % i, all_words[i], i))
        if i % 3 == 1:
            saved.append(comment("svc%d" % i, names[i % len(names)], "sv%02d" % i, "Saved comment number %d." % i))
    dump("%s/user/%s/saved/page1.json" % (OUT, ACCOUNT), listing(saved[:6], after="t3_sv04"))
    dump("%s/user/%s/saved/page2.json" % (OUT, ACCOUNT), listing(saved[6:], after=None))

    multis = [("outdoors", "Outdoors", ["EarthPorn", "pics"]), ("animals", "Animals", ["aww", "gifs"]),
              ("learning", "Learning", ["askscience", "linux", "videos"]), ("empty", "Empty for now", [])]
    mine_multis = []
    for k, (name, shown, subs) in enumerate(multis):
        mine_multis.append({"kind": "LabeledMulti", "data": {
            "can_edit": True, "display_name": shown, "name": name, "description_html": "", "num_subscribers": 0,
            "copied_from": None, "icon_url": "{{base}}/icons/multi-%s.png?size=64" % name if k != 1 else None,
            "subreddits": [{"name": s} for s in subs], "created_utc": 1650000000.0 + k, "visibility": "private",
            "created": 1650000000.0 + k, "over_18": False, "path": "/user/%s/m/%s/" % (ACCOUNT, name), "owner": ACCOUNT,
            "key_color": "#cee3f8", "is_subscriber": False, "owner_id": "t2_demo1", "description_md": "",
            "is_favorited": False, "icon_name": "", "weighting_scheme": "classic"}})
        if subs:
            pages("user/%s/m/%s" % (ACCOUNT, name), lambda i, subs=subs: subs[i % len(subs)], "m%d" % k,
                  all_words[k * 3:], per=5)
    dump(OUT + "/api/multi/mine.json", mine_multis)


main()
