"""Service-shaped post, comment and listing objects for the fixtures and the demo data.

`media(host, path)` decides how picture and clip links are written: the real host for the test
fixtures, the "{{media:HOST}}" placeholder the fake service fills for the demo.
"""
import json


def real_media(host, path):
    return "https://%s/%s" % (host, path)


def demo_media(host, path):
    return "{{media:%s}}/%s" % (host, path)


def preview(media, name, resolutions, mp4=False):
    widths = [108, 216, 320, 640, 960, 1080][:resolutions]
    image = {
        "source": {"url": media("preview.redd.it", "%s.jpg?width=1200&amp;s=src" % name), "width": 1200, "height": 800},
        "resolutions": [{"url": media("preview.redd.it", "%s.jpg?width=%d&amp;s=r%d" % (name, w, w)),
                         "width": w, "height": w * 2 // 3} for w in widths],
        "variants": {},
        "id": "pv" + name,
    }
    if mp4:
        image["variants"] = {"mp4": {"source": {"url": media("preview.redd.it", "%s.gif?format=mp4&amp;s=mp4" % name),
                                                "width": 640, "height": 360}, "resolutions": []}}
    return {"images": [image], "enabled": True}


def post(pid, subreddit, title, url, domain, *, hint=None, prev=None, media=None, is_self=False,
         selftext="", over_18=False, likes="absent", saved=False, stickied=False, gilded=0, flair=None,
         author="quietfern", score=120, comments=14, created=1703079000.0, thumbnail="default", base=""):
    data = {
        "approved_at_utc": None, "subreddit": subreddit, "selftext": selftext, "author_fullname": "t2_" + author[:5],
        "saved": saved, "gilded": gilded, "clicked": False, "title": title, "link_flair_richtext": [],
        "subreddit_name_prefixed": "r/" + subreddit, "hidden": False, "link_flair_css_class": None,
        "downs": 0, "hide_score": False, "name": "t3_" + pid, "quarantine": False, "link_flair_text_color": "dark",
        "upvote_ratio": 0.95, "subreddit_type": "public", "ups": score, "total_awards_received": 0,
        "media_embed": {}, "user_reports": [], "secure_media": media, "is_reddit_media_domain": False,
        "is_meta": False, "secure_media_embed": {}, "link_flair_text": flair, "score": score, "approved_by": None,
        "thumbnail": thumbnail, "edited": False, "author_flair_css_class": None, "gildings": {},
        "is_self": is_self, "created": created, "link_flair_type": "text", "banned_by": None, "domain": domain,
        "selftext_html": None, "suggested_sort": None, "banned_at_utc": None, "view_count": None,
        "archived": False, "no_follow": False, "is_crosspostable": True, "pinned": False, "over_18": over_18,
        "all_awardings": [], "awarders": [], "media_only": False, "can_gild": True, "spoiler": False,
        "locked": False, "author_flair_text": None, "visited": False, "removed_by": None, "num_reports": None,
        "distinguished": None, "subreddit_id": "t5_" + subreddit[:6], "mod_reason_by": None,
        "removal_reason": None, "link_flair_background_color": "", "id": pid, "is_robot_indexable": True,
        "report_reasons": None, "author": author, "discussion_type": None, "num_comments": comments,
        "send_replies": True, "contest_mode": False, "mod_reports": [], "author_patreon_flair": False,
        "permalink": "/r/%s/comments/%s/%s/" % (subreddit, pid, title.lower().replace(" ", "_")[:24]),
        "stickied": stickied, "url": url, "subreddit_subscribers": 250000, "created_utc": created,
        "num_crossposts": 0, "media": media, "is_video": bool(media and "reddit_video" in media),
    }
    if likes != "absent":
        data["likes"] = likes
    if hint is not None:
        data["post_hint"] = hint
    if prev is not None:
        data["preview"] = prev
    return {"kind": "t3", "data": data}


def hosted_video(media, name):
    return {"reddit_video": {"bitrate_kbps": 2400, "fallback_url": media("v.redd.it", "%s/DASH_720.mp4?source=fallback" % name),
                             "height": 720, "width": 1280, "scrubber_media_url": media("v.redd.it", "%s/DASH_96.mp4" % name),
                             "dash_url": media("v.redd.it", "%s/DASHPlaylist.mpd" % name), "duration": 12,
                             "hls_url": media("v.redd.it", "%s/HLSPlaylist.m3u8" % name), "is_gif": False,
                             "transcoding_status": "completed"}}


def comment(cid, subreddit, link_id, body, author="mossy_stone"):
    return {"kind": "t1", "data": {
        "subreddit_id": "t5_" + subreddit[:6], "approved_at_utc": None, "author_is_blocked": False,
        "link_title": "A post with a saved comment", "ups": 40, "author_flair_type": "text", "likes": None,
        "replies": "", "saved": True, "id": cid, "gilded": 0, "archived": False, "author": author,
        "link_id": "t3_" + link_id, "score": 40, "author_fullname": "t2_" + author[:5], "body": body,
        "edited": False, "name": "t1_" + cid, "is_submitter": False, "downs": 0, "body_html": "&lt;p&gt;" + body + "&lt;/p&gt;",
        "stickied": False, "can_gild": True, "link_permalink": "https://www.reddit.com/r/%s/comments/%s/" % (subreddit, link_id),
        "subreddit": subreddit, "created_utc": 1703070000.0, "link_url": "https://www.reddit.com/r/%s/comments/%s/" % (subreddit, link_id),
        "permalink": "/r/%s/comments/%s/x/%s/" % (subreddit, link_id, cid), "num_comments": 3, "controversiality": 0,
        "parent_id": "t3_" + link_id, "distinguished": None, "over_18": False, "all_awardings": [],
        "created": 1703070000.0, "subreddit_name_prefixed": "r/" + subreddit, "subreddit_type": "public"}}


def listing(children, after=None):
    return {"kind": "Listing", "data": {"after": after, "dist": len(children), "modhash": "", "geo_filter": "",
                                        "children": children, "before": None}}


def dump(path, obj):
    import os
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(obj, f, indent=1, ensure_ascii=False)
        f.write("\n")
