#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
# SPDX-License-Identifier: GPL-3.0-or-later

"""Sends a window manager's client message about a window on $DISPLAY.

  x11-message.py close WINDOW      WM_DELETE_WINDOW, as a close button does
  x11-message.py maximize WINDOW   _NET_WM_STATE add both maximised states
  x11-message.py fullscreen WINDOW _NET_WM_STATE add full screen
"""
import ctypes
import sys

x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                         ctypes.c_void_p]
x.XFlush.argtypes = [ctypes.c_void_p]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5), ("pad", ctypes.c_char * 96)]


def main():
    what, window = sys.argv[1], int(sys.argv[2], 0)
    d = x.XOpenDisplay(None)
    if not d:
        sys.exit("cannot open the display")
    atom = lambda name: x.XInternAtom(d, name, 0)
    ev = ClientMessage(type=33, window=window, format=32)  # ClientMessage
    if what == "close":
        ev.message_type = atom(b"WM_PROTOCOLS")
        ev.data[0] = atom(b"WM_DELETE_WINDOW")
        target, mask = window, 0
    else:
        ev.message_type = atom(b"_NET_WM_STATE")
        ev.data[0] = 1  # add
        if what == "maximize":
            ev.data[1] = atom(b"_NET_WM_STATE_MAXIMIZED_VERT")
            ev.data[2] = atom(b"_NET_WM_STATE_MAXIMIZED_HORZ")
        else:
            ev.data[1] = atom(b"_NET_WM_STATE_FULLSCREEN")
        ev.data[3] = 1  # from an application
        # Substructure redirect and notify: to the window manager.
        target, mask = x.XDefaultRootWindow(d), (1 << 20) | (1 << 19)
    x.XSendEvent(d, target, 0, mask, ctypes.byref(ev))
    x.XFlush(d)
    x.XCloseDisplay(d)


main()
