#!/usr/bin/python3
"""One app per session, and the watch with the window closed, as installed: the session bus
starts the app for a notice's action "ver-partido" and the match opens; a second start only
brings the first to the front; the switch "También con la aplicación cerrada" writes a valid
autostart entry, whose program waits while the app runs and keeps running once it has gone.
Arguments: the install prefix and the identifier of a match with a kick-off time."""
import os
import subprocess
import sys
import time

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

from recorre_atspi import aplicacion, boton, busca, espera, pulsa, visible  # noqa: E402

import pyatspi  # noqa: E402

ID = "es.burnaleda.Burnaleda"
RUTA = "/es/burnaleda/Burnaleda"


def bus():
    return Gio.bus_get_sync(Gio.BusType.SESSION, None)


def llama_dbus(nombre, metodo, argumentos, tipo):
    return bus().call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                           metodo, GLib.Variant(tipo, argumentos) if tipo else None, None,
                           Gio.DBusCallFlags.NONE, 10000, None).unpack()


def tiene_dueno(nombre):
    return llama_dbus(nombre, "NameHasOwner", (nombre,), "(s)")[0]


def pid_de(nombre):
    return llama_dbus(nombre, "GetConnectionUnixProcessID", (nombre,), "(s)")[0]


def apps():
    escritorio = pyatspi.Registry.getDesktop(0)
    return [escritorio.getChildAtIndex(i) for i in range(escritorio.childCount)
            if escritorio.getChildAtIndex(i) is not None
            and escritorio.getChildAtIndex(i).name == "burnaleda"]


def main():
    prefijo, id_partido = sys.argv[1], sys.argv[2]
    if tiene_dueno(ID):
        print("la aplicación ya corría antes de la acción")
        return 1
    # As the notice's action does: to the app's name, which the bus starts from the installed
    # service file.
    bus().call_sync(ID, RUTA, "org.freedesktop.Application", "ActivateAction",
                    GLib.Variant("(sava{sv})", ("ver-partido", [GLib.Variant("s", id_partido)], {})),
                    None, Gio.DBusCallFlags.NONE, 30000, None)
    app = espera(aplicacion, "la aplicación arrancada por el bus")
    espera(lambda: busca(app, lambda n: n.name == "Campo de juego" and visible(n)),
           f"la página del partido {id_partido}")
    primera = pid_de(ID)
    print(f"el bus arrancó la aplicación (pid {primera}) con el partido {id_partido}")

    segunda = subprocess.run([f"{prefijo}/bin/burnaleda"], timeout=30)
    if segunda.returncode != 0:
        print(f"la segunda salió con {segunda.returncode}")
        return 1
    if pid_de(ID) != primera or len(apps()) != 1:
        print("una segunda aplicación sigue en marcha")
        return 1
    print("la segunda vez activó la primera y salió con 0")

    pulsa(espera(boton(app, "Atrás"), "el botón «Atrás» del partido"))
    casilla = espera(lambda: next(iter(busca(
        app, lambda n: n.getRole() == pyatspi.ROLE_CHECK_BOX
        and n.name == "También con la aplicación cerrada" and visible(n))), None),
        "la casilla «También con la aplicación cerrada»")
    pulsa(casilla)
    entrada = os.path.join(os.environ["XDG_CONFIG_HOME"], "autostart", ID + ".Avisos.desktop")
    espera(lambda: os.path.exists(entrada), entrada)
    subprocess.run(["desktop-file-validate", entrada], check=True)
    exec_ = next(l for l in open(entrada, encoding="utf-8") if l.startswith("Exec="))
    programa = exec_[len("Exec="):].strip().strip('"')
    if programa != f"{prefijo}/bin/burnaleda-avisos":
        print(f"la entrada arranca {programa}")
        return 1
    print(f"entrada de arranque válida: {exec_.strip()}")

    # What the session starts at login.
    avisos = subprocess.Popen([programa])
    espera(lambda: tiene_dueno(ID + ".Avisos"), "burnaleda-avisos en el bus")
    os.kill(primera, 15)
    espera(lambda: not tiene_dueno(ID), "el final de la aplicación")
    time.sleep(2.0)
    if avisos.poll() is not None or not tiene_dueno(ID + ".Avisos"):
        print("burnaleda-avisos terminó con la aplicación")
        return 1
    print("burnaleda-avisos sigue vigilando con la aplicación cerrada")
    avisos.terminate()
    avisos.wait(10)
    return 0


if __name__ == "__main__":
    sys.exit(main())
