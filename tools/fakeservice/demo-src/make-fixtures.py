#!/usr/bin/env python3
"""Writes the post-kind fixtures of tests/fixtures/replies/ (real hosts; run from the repo root)."""
from posts import *

m = real_media


def kinds():
    return [
        post("up5", "pics", "Upload host picture", "https://i.reddituploads.com/9f2c1a?fit=max&amp;h=1536", "i.reddituploads.com",
             prev=preview(m, "up5", 5), likes=True),
        post("ir2", "pics", "Harbour at dawn", m("i.redd.it", "harbour.jpg"), "i.redd.it", hint="image",
             prev=preview(m, "ir2", 2), likes=False),
        post("imgnoext", "pics", "Imgur picture without extension", "https://imgur.com/Qx7Zb2", "imgur.com", hint="image"),
        post("imgpng", "pics", "Imgur picture with extension", "https://i.imgur.com/Qx7Zb3.png", "i.imgur.com", hint="image"),
        post("imgquery", "pics", "Imgur picture with a query", "https://i.imgur.com/Qx7Zb4.jpg?1", "i.imgur.com", hint="image",
             prev=preview(m, "imgquery", 3)),
        post("gifv", "gifs", "Cat versus box", "https://i.imgur.com/Gv3Kq.gifv", "i.imgur.com", hint="link",
             prev=preview(m, "gifv", 0)),
        post("irgif", "gifs", "Dog learns stairs", m("i.redd.it", "stairs.gif"), "i.redd.it", hint="image",
             prev=preview(m, "irgif", 4, mp4=True)),
        post("webm", "gifs", "Loop of waves", "https://i.imgur.com/Wv9Lp.webm", "i.imgur.com", hint="link"),
        post("vmedia", "videos", "Hosted clip", m("v.redd.it", "hk2v9"), "v.redd.it", hint="hosted:video",
             prev=preview(m, "vmedia", 3), media=hosted_video(m, "hk2v9")),
        post("vnomedia", "videos", "Hosted clip still processing", m("v.redd.it", "hk2v0"), "v.redd.it"),
        post("yt", "videos", "Talk on rivers", "https://www.youtube.com/watch?v=dQw4w9WgXcQ", "youtube.com",
             hint="rich:video", prev=preview(m, "yt", 3),
             media={"type": "youtube.com", "oembed": {"provider_name": "YouTube", "title": "Talk on rivers"}}),
        post("strm", "videos", "Streamable goal", "https://streamable.com/k2j4h", "streamable.com", hint="rich:video"),
        post("album", "pics", "Trip album", "https://imgur.com/a/AbC12", "imgur.com", hint="link"),
        post("igallery", "pics", "Imgur gallery", "https://imgur.com/gallery/XyZ9w", "imgur.com", hint="link"),
        post("gallery", "pics", "Service gallery", "https://www.reddit.com/gallery/1ab2cd", "reddit.com"),
        post("self", "askscience", "Why is the sky blue at noon?", "https://www.reddit.com/r/askscience/comments/self1/why/",
             "self.askscience", is_self=True, selftext="Rayleigh &amp; friends &lt;3"),
        post("web", "linux", "Kernel release notes", "https://www.example.org/notes?id=1&amp;ref=feed", "example.org",
             hint="link", prev=preview(m, "web", 3), thumbnail="https://b.thumbs.redditmedia.com/web.jpg"),
        post("xpost", "aww", "Crossposted kitten", "/r/aww/comments/xp1/a_kitten/", "reddit.com"),
        post("nsfw", "pics", "Unblurred surgery photo", m("i.redd.it", "surgery.jpg"), "i.redd.it", hint="image",
             prev=preview(m, "nsfw", 3), over_18=True),
        post("ent", "pics", "Tom &amp; Jerry &lt;3 &#39;90s&#x21;", m("i.redd.it", "tj.png"), "i.redd.it", hint="image",
             flair="Art &amp; Craft", gilded=2, stickied=True, author="demo_user", likes=None),
    ]


dump("tests/fixtures/replies/listing_kinds.json", listing(kinds(), after="t3_ent"))
dump("tests/fixtures/replies/listing_saved_mixed.json", listing([
    kinds()[1], comment("c9a1", "pics", "ir2", "Saved this for later."), kinds()[15]], after=None))
bad = listing([kinds()[1], kinds()[2], kinds()[15]])
del bad["data"]["children"][0]["data"]
del bad["data"]["children"][1]["data"]["url"]
dump("tests/fixtures/replies/listing_bad_posts.json", bad)
