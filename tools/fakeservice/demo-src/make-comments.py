#!/usr/bin/env python3
"""Writes the demo's comment pages, tools/fakeservice/demo/comments/ID.json (run from the repo root
after make-demo.py). Every demo post gets a page; a few carry the threads worth looking at:
pi000 every kind of comment and link, li201 a post by "[deleted]", as400 a thread ten deep ending in a "continue this thread"
stub, as401 a long generated thread ({"generated": N} in place of the comment listing: the fake service makes N
comments with the benchmarks' generator, tools/commentgen). "{{base}}" and "{{media:HOST}}" are filled by the fake service as it serves.
"""
import glob
import json
import os

OUT = "tools/fakeservice/demo/comments"
ACCOUNT = "demo_user"
GENERATED = 3000
AUTHORS = ["quietfern", "harrow_k", "minnow-lake", "tallgrass", ACCOUNT, "ode_to_rust"]


def listing(children):
    return {"kind": "Listing", "data": {"after": None, "before": None, "dist": None, "modhash": "", "geo_filter": "",
                                        "children": children}}


def comment(post, cid, parent, author, body, depth, created, score, replies=(), likes=None, gilded=0, edited=False,
            controversiality=0, saved=False):
    return {"kind": "t1", "data": {
        "id": cid, "name": "t1_" + cid, "parent_id": parent, "link_id": post["name"], "author": author,
        "body": body, "body_html": "&lt;div class=\"md\"&gt;&lt;p&gt;%s&lt;/p&gt;&lt;/div&gt;" % body,
        "created": created, "created_utc": created, "score": score, "ups": max(score, 0), "downs": 0,
        "likes": likes, "gilded": gilded, "edited": edited, "controversiality": controversiality, "saved": saved,
        "depth": depth, "subreddit": post["subreddit"], "subreddit_id": post.get("subreddit_id", "t5_demo"),
        "permalink": post["permalink"] + cid + "/", "score_hidden": False, "archived": False, "stickied": False,
        "distinguished": None, "is_submitter": author == post["author"], "collapsed": False,
        "replies": listing(list(replies)) if replies else ""}}


def more(parent, ids, count=None, cid=None):
    """A stub for replies not sent; with no ids and count 0 it is the "continue this thread" link."""
    return {"kind": "more", "data": {"count": len(ids) if count is None else count, "name": "t1_" + (cid or (ids[0] if ids else "_")),
                                     "id": cid or (ids[0] if ids else "_"), "parent_id": parent, "depth": 0, "children": ids}}


def plain_thread(post, n):
    """A few comments, two levels, deterministic from the post's id."""
    seed = sum(map(ord, post["id"]))
    out = []
    for i in range(min(n, 4)):
        cid = "%sc%d" % (post["id"], i)
        author = AUTHORS[(seed + i) % len(AUTHORS)]
        reply = comment(post, cid + "r", "t1_" + cid, post["author"], "Thanks, glad you like it.", 1,
                        post["created_utc"] + 600 * i + 300, 4 + i)
        out.append(comment(post, cid, post["name"], author, "Comment %d on this post." % (i + 1), 0,
                           post["created_utc"] + 600 * i, 30 - 7 * i, replies=[reply] if i % 2 == 0 else (),
                           likes=[None, True, False][i % 3]))
    return out


def showcase(post):
    """pi000: every kind of comment and link the views and the link hub tell apart."""
    p, t0, op = post["name"], post["created_utc"], post["author"]
    links = ("Links: [a sub](/r/linux) [a sub with a slash](/r/aww/) [a user](/u/harrow_k) "
             "[a demo post]({{base}}/r/linux/comments/li200/) [a picture]({{media:i.redd.it}}/harbour_pi000.jpg) "
             "[a gifv]({{media:i.imgur.com}}/Gvpi002.gifv) [a video site]({{base}}/pages/video-site) "
             "[an album]({{media:imgur.com}}/a/demoalbum) [a page]({{base}}/pages/article) "
             "[a video host link]({{media:v.redd.it}}/to-demo-post)")
    deep = comment(post, "sh7", "t1_sh6", op, "The OP again, two levels down.", 2, t0 + 900, 12)
    replies_of_deleted = [comment(post, "sh6", "t1_sh5", "harrow_k", "Answering a comment that is gone.", 1, t0 + 800, 3,
                                  replies=[deep]),
                          more("t1_sh5", ["sh90", "sh91"])]
    return [
        comment(post, "sh1", p, op, "OP here: thanks for looking &amp; commenting &lt;3", 0, t0 + 100, 120, gilded=2,
                replies=[comment(post, "sh2", "t1_sh1", ACCOUNT, "My own reply, upvoted and saved.", 1, t0 + 200, 8,
                                 likes=True, saved=True, edited=t0 + 250,
                                 replies=[comment(post, "sh3", "t1_sh2", op, "OP answers at depth two.", 2, t0 + 300, 5)]),
                         more("t1_sh1", ["sh92"])]),
        comment(post, "sh4", p, "tallgrass", links, 0, t0 + 400, 40, likes=False),
        comment(post, "sh5", p, "[deleted]", "[deleted]", 0, t0 + 500, 1, replies=replies_of_deleted),
        comment(post, "sh8", p, "[deleted]", "[removed]", 0, t0 + 550, 0,
                replies=[comment(post, "sh9", "t1_sh8", "minnow-lake", "It was fine, really.", 1, t0 + 560, 2)]),
        comment(post, "sh10", p, "ode_to_rust", "Hot take, downvote away.", 0, t0 + 600, -4, controversiality=1),
        comment(post, "sh11", p, "minnow-lake", "[]", 0, t0 + 700, 2),
        comment(post, "sh12", p, "harrow_k",
                "Hostile: deletecommentŊt1_sh1 and [click](deletecommentŊt1_sh2) and /r/../api/del", 0, t0 + 750, 1),
        more(p, ["sh93", "sh94", "sh95"]),
    ]


def ten_deep(post):
    """as400: one thread ten deep, the last reply ending in a "continue this thread" stub."""
    t0 = post["created_utc"]
    node = None
    for depth in reversed(range(10)):
        cid = "dp%d" % depth
        parent = post["name"] if depth == 0 else "t1_dp%d" % (depth - 1)
        author = post["author"] if depth in (3, 7) else AUTHORS[depth % len(AUTHORS)]
        replies = [node] if node else [more("t1_" + cid, [], count=0)]
        node = comment(post, cid, parent, author, "Level %d of the thread." % depth, depth, t0 + 60 * depth, 50 - depth,
                       replies=replies)
    return [node] + plain_thread(post, 2)


def main():
    os.makedirs(OUT, exist_ok=True)
    files = sorted(glob.glob("tools/fakeservice/demo/r/*/posts/page*.json") + glob.glob("tools/fakeservice/demo/frontpage/posts/page*.json"))
    seen = set()
    for f in files:
        for child in json.load(open(f))["data"]["children"]:
            post = child["data"]
            if post["id"] in seen:
                continue
            seen.add(post["id"])
            if post["id"] == "pi000":
                tree = showcase(post)
            elif post["id"] == "as400":
                tree = ten_deep(post)
            elif post["id"] == "li201":
                # A post by an account since deleted: its comments by "[deleted]" are not the OP's.
                child = dict(child, data=dict(post, author="[deleted]"))
                tree = [comment(post, "dl1", post["name"], "[deleted]", "Gone, like the poster.", 0, post["created_utc"] + 60, 3)]
                tree += plain_thread(post, 2)
            elif post["id"] == "as401":
                child = dict(child, data=dict(post, num_comments=GENERATED))
                tree = None
            else:
                tree = plain_thread(post, post.get("num_comments", 0))
            with open(os.path.join(OUT, post["id"] + ".json"), "w") as out:
                comments = {"generated": GENERATED} if tree is None else listing(tree)
                json.dump([listing([child]), comments], out, separators=(",", ":"), ensure_ascii=False)
                out.write("\n")
    print("wrote %d comment pages" % len(seen))


main()
