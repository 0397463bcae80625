#!/usr/bin/env python3
"""OpenCV's Stitcher in SCANS mode on the frames of a recording folder.

    stitch_scans.py RECORDING PAGE.png [--first K] [--every N] [--out PANORAMA.png]

Stitches every Nth of the first K numbered bitmaps of the recording (the
Stitcher matches every pair of frames, so a whole page of neighbouring frames
is out of its reach; the first rows are not), then prints the time per
stitched frame and the SSIM of the panorama against the page picture, over
the area the panorama covers, after fitting the panorama onto the page (with
a mirror image tried too: the frames are the camera's transposed view).
Lines are "key: value" for the benchmark that calls this.
"""
import argparse
import glob
import os
import sys
import time

import cv2
import numpy as np


def ssim(a, b, mask):
    a = a.astype(np.float64)
    b = b.astype(np.float64)
    c1, c2 = (0.01 * 255) ** 2, (0.03 * 255) ** 2
    blur = lambda x: cv2.GaussianBlur(x, (11, 11), 1.5)
    ma, mb = blur(a), blur(b)
    saa, sbb, sab = blur(a * a) - ma * ma, blur(b * b) - mb * mb, blur(a * b) - ma * mb
    s = ((2 * ma * mb + c1) * (2 * sab + c2)) / ((ma * ma + mb * mb + c1) * (saa + sbb + c2))
    return float(s[mask > 0].mean()) if np.count_nonzero(mask) else 0.0


def fit(panorama, page):
    """The similarity from the panorama (or its mirror image) onto the page."""
    orb = cv2.ORB_create(6000)
    kp_page, d_page = orb.detectAndCompute(page, None)
    best = None
    for mirror in (False, True):
        image = cv2.flip(panorama, 1) if mirror else panorama
        kp, d = orb.detectAndCompute(image, None)
        if d is None or d_page is None:
            continue
        pairs = cv2.BFMatcher(cv2.NORM_HAMMING).knnMatch(d, d_page, k=2)
        good = [p[0] for p in pairs if len(p) == 2 and p[0].distance < 0.8 * p[1].distance]
        if len(good) < 8:
            continue
        src = np.float32([kp[m.queryIdx].pt for m in good])
        dst = np.float32([kp_page[m.trainIdx].pt for m in good])
        m, inliers = cv2.estimateAffinePartial2D(src, dst, method=cv2.RANSAC, ransacReprojThreshold=2.0)
        if m is not None and (best is None or inliers.sum() > best[2]):
            best = (mirror, m, int(inliers.sum()))
    return best


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("recording")
    parser.add_argument("page")
    parser.add_argument("--first", type=int, default=90)
    parser.add_argument("--every", type=int, default=3)
    parser.add_argument("--out", default="")
    args = parser.parse_args()

    names = sorted(glob.glob(os.path.join(args.recording, "*.bmp")))[: max(1, args.first)][:: max(1, args.every)]
    frames = [cv2.imread(name, cv2.IMREAD_COLOR) for name in names]
    frames = [f for f in frames if f is not None]
    page = cv2.imread(args.page, cv2.IMREAD_GRAYSCALE)
    if not frames or page is None:
        print("error: no frames or no page picture")
        return 1
    print("frames: %d of %d" % (len(frames), len(glob.glob(os.path.join(args.recording, "*.bmp")))))

    stitcher = cv2.Stitcher_create(cv2.Stitcher_SCANS)
    start = time.perf_counter()
    try:
        status, panorama = stitcher.stitch(frames)
    except cv2.error as error:
        status, panorama = None, None
        print("error: the Stitcher failed: %s" % str(error).strip().splitlines()[-1])
    seconds = time.perf_counter() - start
    print("seconds: %.3f" % seconds)
    print("ms per frame: %.2f" % (1000.0 * seconds / len(frames)))
    if status is None:
        return 0
    if status != cv2.Stitcher_OK:
        print("status: failed (%d)" % status)
        return 0
    print("status: ok")
    print("panorama: %d x %d" % (panorama.shape[1], panorama.shape[0]))
    if args.out:
        cv2.imwrite(args.out, panorama)

    grey = cv2.cvtColor(panorama, cv2.COLOR_BGR2GRAY)
    covered = (panorama.max(axis=2) > 0).astype(np.uint8) * 255
    found = fit(grey, page)
    if found is None:
        print("ssim: not found on the page")
        return 0
    mirror, m, inliers = found
    if inliers < 12 or np.hypot(m[0, 0], m[1, 0]) < 0.1:
        print("ssim: not found on the page")
        return 0
    if mirror:
        grey, covered = cv2.flip(grey, 1), cv2.flip(covered, 1)
    expected = cv2.warpAffine(page, m, (grey.shape[1], grey.shape[0]), flags=cv2.INTER_LINEAR | cv2.WARP_INVERSE_MAP)
    on_page = cv2.warpAffine(np.full(page.shape, 255, np.uint8), m, (grey.shape[1], grey.shape[0]),
                             flags=cv2.INTER_NEAREST | cv2.WARP_INVERSE_MAP)
    mask = cv2.erode(covered & on_page, None, iterations=6)
    print("mirrored: %s" % ("yes" if mirror else "no"))
    print("scale: %.4f" % float(np.hypot(m[0, 0], m[1, 0])))
    print("coverage: %.3f" % (np.count_nonzero(mask) * (m[0, 0] ** 2 + m[1, 0] ** 2) / page.size))
    print("ssim: %.4f" % ssim(grey, expected, mask))
    return 0


if __name__ == "__main__":
    sys.exit(main())
