#!/usr/bin/env python3
"""Writes the demo account's inbox and the demo users' pages (run from the repo root after
make-demo.py and make-comments.py):

- message/messages/: over a hundred conversations in pages of 25 (started by the account and by
  others, a subreddit notice without an author, three replies, none, read ones, one unread only in
  a reply, an author who is the account's name in another case, bodies with a link to a demo post,
  one off the service and one whose target is a command's text);
- message/selfreply/, message/comments/: replies to the account's posts and comments, two pages each,
  taken from the comment pages so that their context links load;
- user/NAME/about.json, submitted/, comments/ for "demo_user", "quietfern" and "harrow_k": two pages
  each of link, self and NSFW posts and of comments ("quietfern" has every demo post it wrote,
  over a hundred). The posts of "demo_user" and "harrow_k" are new and get comment pages of their
  own (replies to the account among them).
"""
import copy
import glob
import json
import os
from posts import *

m = demo_media
DEMO = "tools/fakeservice/demo"
ACCOUNT = "demo_user"
PER_PAGE = 6


def base36(n):
    digits = "0123456789abcdefghijklmnopqrstuvwxyz"
    out = ""
    while n:
        n, r = divmod(n, 36)
        out = digits[r] + out
    return out or "0"


def paged(folder, children, per=PER_PAGE):
    """Pages page1.json, ...; each page's "after" names its last item, as the fake service pages."""
    chunks = [children[i:i + per] for i in range(0, len(children), per)] or [[]]
    for n, chunk in enumerate(chunks):
        after = chunk[-1]["data"]["name"] if n + 1 < len(chunks) and chunk else None
        dump("%s/%s/page%d.json" % (DEMO, folder, n + 1), listing(chunk, after))


def comment_pages():
    """Every comment page of the demo: (post data, top-level listing children)."""
    pages = []
    for path in sorted(glob.glob(DEMO + "/comments/*.json")):
        page = json.load(open(path))
        # A generated thread ({"generated": N}) is made as it is served: nothing to take from it.
        if "data" in page[1]:
            pages.append((page[0]["data"]["children"][0]["data"], page[1]["data"]["children"]))
    return pages


def walk(children, parent=None):
    for child in children:
        if child["kind"] != "t1":
            continue
        yield child["data"], parent
        replies = child["data"].get("replies")
        if isinstance(replies, dict):
            yield from walk(replies["data"]["children"], child["data"])


def as_listed(data, post, i):
    """A comment as user pages and reply lists carry it: with its post's title, link and context."""
    d = copy.deepcopy(data)
    d.pop("replies", None)
    d.pop("depth", None)
    d.update({"link_title": post["title"], "link_permalink": "{{base}}" + post["permalink"],
              "link_author": post["author"], "num_comments": post["num_comments"], "over_18": post["over_18"],
              "context": d["permalink"] + "?context=3", "replies": ""})
    return {"kind": "t1", "data": d}


def as_reply(data, post, i, was_comment):
    """A reply in the inbox: votes up, down and none in turn, every third one unread."""
    item = as_listed(data, post, i)
    d = item["data"]
    d.update({"likes": [True, False, None][i % 3], "new": i % 3 == 0, "was_comment": was_comment,
              "subject": "comment reply" if was_comment else "post reply", "type": "comment_reply" if was_comment else "post_reply",
              "dest": ACCOUNT, "first_message": None, "first_message_name": None})
    return item


def user_posts(author, prefix, sub_words):
    """Link, self and NSFW posts in turn, two pages' worth."""
    out = []
    for i, (sub, word) in enumerate(sub_words):
        pid = "%s%02d" % (prefix, i)
        slug = "%s_%s" % (word, pid)
        created = 1703050000.0 - 5400 * i
        common = dict(author=author, score=12 + 9 * i, comments=3, created=created, likes=[None, True, False][i % 3],
                      thumbnail=m("b.thumbs.redditmedia.com", "%s.jpg" % slug))
        kind = i % 3
        if kind == 0:
            out.append(post(pid, sub, "My %s photo" % word, m("i.redd.it", slug + ".jpg"), "i.redd.it", hint="image",
                            prev=preview(m, slug, 3), **common))
        elif kind == 1:
            out.append(post(pid, sub, "A question about %s" % word, "{{base}}/r/%s/comments/%s/%s/" % (sub, pid, slug),
                            "self." + sub, is_self=True, selftext="Has anyone tried **%s** here?" % word, **common))
        else:
            out.append(post(pid, sub, "My %s, unblurred" % word, m("i.redd.it", slug + "-n.jpg"), "i.redd.it", hint="image",
                            prev=preview(m, slug, 3), over_18=True, **common))
    return out


def tree_for(post_data, repliers):
    """Two top-level comments by others on a user's post, the first answered by the poster."""
    def one(cid, parent, author, body, depth, created, replies=()):
        return {"kind": "t1", "data": {
            "id": cid, "name": "t1_" + cid, "parent_id": parent, "link_id": post_data["name"], "author": author,
            "body": body, "body_html": "&lt;div class=\"md\"&gt;&lt;p&gt;%s&lt;/p&gt;&lt;/div&gt;" % body,
            "created": created, "created_utc": created, "score": 5, "ups": 5, "downs": 0, "likes": None, "gilded": 0,
            "edited": False, "controversiality": 0, "saved": False, "depth": depth, "subreddit": post_data["subreddit"],
            "subreddit_id": post_data["subreddit_id"], "permalink": post_data["permalink"] + cid + "/",
            "score_hidden": False, "archived": False, "stickied": False, "distinguished": None,
            "is_submitter": author == post_data["author"], "collapsed": False,
            "replies": listing(list(replies)) if replies else ""}}
    pid, t0 = post_data["id"], post_data["created_utc"]
    # Ids of letters and digits only, as the service's: the context links must load.
    answer = one(pid + "a", "t1_%sr0" % pid, post_data["author"], "Thank you!", 1, t0 + 900)
    return [one(pid + "r0", post_data["name"], repliers[0], "Nice one, %s." % post_data["author"], 0, t0 + 600, [answer]),
            one(pid + "r1", post_data["name"], repliers[1], "How long did this take?", 0, t0 + 700)]


def write_comment_page(child, tree):
    with open("%s/comments/%s.json" % (DEMO, child["data"]["id"]), "w") as out:
        json.dump([listing([child]), listing(tree)], out, separators=(",", ":"), ensure_ascii=False)
        out.write("\n")


def about(name, n):
    created = 1400000000.0 + 86400 * 97 * n
    return {"kind": "t2", "data": {
        "is_employee": False, "is_friend": False, "icon_img": "{{base}}/icons/u-%s.png?size=256" % name,
        "subreddit": {"display_name": "u_" + name, "title": "", "icon_img": "{{base}}/icons/u-%s.png?size=256" % name,
                      "over_18": False, "url": "/user/%s/" % name},
        "id": "u%d%s" % (n, name[:3]), "verified": True, "is_gold": n == 1, "is_mod": n == 2, "has_verified_email": True,
        "link_karma": 1200 + 731 * n, "comment_karma": 5600 + 977 * n, "total_karma": 6800 + 1708 * n,
        "awardee_karma": 0, "awarder_karma": 0, "hide_from_robots": False, "pref_show_snoovatar": False,
        "snoovatar_img": "", "snoovatar_size": None, "is_blocked": False, "accept_chats": True, "accept_pms": True,
        "accept_followers": True, "has_subscribed": True, "name": name, "created": created, "created_utc": created}}


def message(mid, author, dest, subject, body, created, new, first=None, subreddit=None, replies=None):
    return {"kind": "t4", "data": {
        "first_message": int(first, 36) if first else None, "first_message_name": "t4_" + first if first else None,
        "subreddit": subreddit, "likes": None, "replies": listing(replies) if replies is not None else "",
        "author_fullname": "t2_" + author[:5] if author else None, "id": mid, "subject": subject,
        "associated_awarding_id": None, "score": 0, "author": author, "num_comments": None,
        "parent_id": "t4_" + first if first else None, "subreddit_name_prefixed": "r/" + subreddit if subreddit else None,
        "new": new, "type": "unknown", "body": body, "dest": dest, "was_comment": False,
        "body_html": "&lt;div class=\"md\"&gt;&lt;p&gt;%s&lt;/p&gt;&lt;/div&gt;" % body, "name": "t4_" + mid,
        "created": created, "created_utc": created, "context": "", "distinguished": "moderator" if subreddit else None}}


def conversations(service_link, own_comment):
    """Ids past 32 bits, as the service's are; newest conversations first. `service_link`: a demo
    post's title and comment page; `own_comment`: the id of one of the account's comments."""
    t = 1703090000.0
    n = [int("1z9x8k00", 36)]

    def next_id():
        n[0] += 37
        return base36(n[0])

    out = []

    def start(author, dest, subject, body, new, replies=(), subreddit=None):
        top = next_id()
        kids = []
        for k, (who, to, text, unread) in enumerate(replies):
            kids.append(message(next_id(), who, to, "re: " + subject, text, t - 3600 * len(out) + 300 * (k + 1), unread,
                                first=top))
        out.append(message(top, author, dest, subject, body, t - 3600 * len(out), new, subreddit=subreddit,
                           replies=kids if replies else None))

    start(ACCOUNT, "quietfern", "Your harbour photo", "Could I use your harbour photo on my blog?", False,
          [("quietfern", ACCOUNT, "Sure, with a link back please.", False)])
    start("harrow_k", ACCOUNT, "Meet-up on Saturday", "Are you coming to the meet-up?", False,
          [(ACCOUNT, "harrow_k", "Probably, what time?", False), ("harrow_k", ACCOUNT, "Ten at the bridge.", False),
           (ACCOUNT, "harrow_k", "See you there &amp; thanks!", False)])
    start(None, ACCOUNT, "Welcome to r/linux", "Please read the rules before posting.", True, subreddit="linux")
    start("minnow-lake", ACCOUNT, "Quick question", "Which lens did you use?", False)
    start(ACCOUNT, "tallgrass", "Recipe", "Would you share the dumpling recipe?", False)
    start("ode_to_rust", ACCOUNT, "Your comment", "I disagreed at first, but you were right.", False,
          [(ACCOUNT, "ode_to_rust", "Thanks, no harm done.", False), ("ode_to_rust", ACCOUNT, "Beer next time?", True)])
    start("tallgrass", ACCOUNT, "Recipe (2)", "Here it is: flour, water, patience.", True)
    start(ACCOUNT, "harrow_k", "Photos from Saturday", "Uploaded them, have a look.", False,
          [("harrow_k", ACCOUNT, "Great ones!", False)])
    start(None, ACCOUNT, "Moderator notice", "Your post was approved.", False, subreddit="pics")
    start("quietfern", ACCOUNT, "Thanks", "Thanks for the credit on your blog.", False)
    # A name that is the account's but for its case: another user.
    start("Demo_User", ACCOUNT, "Same name?", "Is this account yours too?", False,
          [(ACCOUNT, "Demo_User", "No, that one is not me.", False)])
    # Links in bodies: a post on the service, a page off it, and a command's text as a link target.
    start("tallgrass", ACCOUNT, "Links", "The thread I meant: [%s](%s)" % service_link, False,
          [(ACCOUNT, "tallgrass", "And my blog post: [harbour notes](https://example.org/harbour-notes)", False),
           ("tallgrass", ACCOUNT, "An old app left this in my draft: [undo](deletecomment\u014at1_%s)" % own_comment, False)])
    # Older notes, so that the list runs past a hundred rows.
    people = ["quietfern", "harrow_k", "minnow-lake", "tallgrass", "ode_to_rust"]
    for k in range(96):
        who = people[k % len(people)]
        if k % 4 == 1:
            start(ACCOUNT, who, "Old note %d" % (k + 1), "Following up on note %d." % k, False,
                  [(who, ACCOUNT, "Noted, thanks.", False)])
        else:
            start(who, ACCOUNT, "Old note %d" % (k + 1), "A note from the archive, number %d." % (k + 1), False)
    return out


def main():
    pages = comment_pages()
    by_author = {}
    replies_to_account = []
    for post_data, tree in pages:
        for data, parent in walk(tree):
            by_author.setdefault(data["author"], []).append((data, post_data))
            if parent is not None and parent["author"] == ACCOUNT and data["author"] != ACCOUNT:
                replies_to_account.append((data, post_data))

    # New posts of the account and of harrow_k, with comment pages of their own.
    subs = ["pics", "aww", "linux", "cooking", "askscience", "EarthPorn"]
    words = ["lighthouse", "tabby", "kernel", "noodle", "comet", "glacier", "meadow", "beagle", "tiling", "tart",
             "nebula", "canyon"]
    post_replies = []
    for user, prefix, repliers in ((ACCOUNT, "du", ["harrow_k", "minnow-lake"]), ("harrow_k", "hk", ["quietfern", ACCOUNT])):
        mine = user_posts(user, prefix, [(subs[i % len(subs)], words[i]) for i in range(12)])
        for child in mine:
            tree = tree_for(child["data"], repliers)
            write_comment_page(child, tree)
            for data, parent in walk(tree):
                by_author.setdefault(data["author"], []).append((data, child["data"]))
                if user == ACCOUNT and parent is None:
                    post_replies.append((data, child["data"]))
                elif parent is not None and parent["author"] == ACCOUNT and data["author"] != ACCOUNT:
                    replies_to_account.append((data, child["data"]))
        paged("user/%s/submitted" % user, mine)

    # quietfern's submissions: the demo posts it wrote, a link, a self and an NSFW post among them.
    listed = []
    for path in sorted(glob.glob(DEMO + "/r/*/posts/page*.json")):
        listed += [c for c in json.load(open(path))["data"]["children"] if c["data"]["author"] == "quietfern"]
    chosen = [c for c in listed if c["data"]["is_self"]][:3] + [c for c in listed if c["data"]["over_18"]][:3]
    chosen += [c for c in listed if not c["data"]["is_self"] and not c["data"]["over_18"]][:6]
    chosen.sort(key=lambda c: -c["data"]["created_utc"])
    # Then all the others, past a hundred in all: one long profile list, in the service's pages of 25.
    rest = sorted((c for c in listed if c not in chosen), key=lambda c: -c["data"]["created_utc"])
    paged("user/quietfern/submitted", chosen + rest, per=25)

    for n, user in enumerate([ACCOUNT, "quietfern", "harrow_k"]):
        dump("%s/user/%s/about.json" % (DEMO, user), about(user, n))
        written = sorted(by_author.get(user, []), key=lambda dp: -dp[0]["created_utc"])[:12]
        paged("user/%s/comments" % user, [as_listed(d, p, i) for i, (d, p) in enumerate(written)])

    post_replies.sort(key=lambda dp: -dp[0]["created_utc"])
    replies_to_account.sort(key=lambda dp: -dp[0]["created_utc"])
    paged("message/selfreply", [as_reply(d, p, i, False) for i, (d, p) in enumerate(post_replies[:12])])
    paged("message/comments", [as_reply(d, p, i, True) for i, (d, p) in enumerate(replies_to_account[:12])])
    # A demo post and a comment of the account, for the links in the messages.
    linked = pages[0][0]
    own = [d for d, _ in sorted(by_author[ACCOUNT], key=lambda dp: -dp[0]["created_utc"]) if d["id"].isalnum()][0]
    paged("message/messages", conversations((linked["title"], "{{base}}" + linked["permalink"]), own["id"]), per=25)
    print("wrote the inbox: %d post replies, %d comment replies" % (min(12, len(post_replies)), min(12, len(replies_to_account))))


main()
