#!/usr/bin/python3
"""Drives the running app through the accessibility bus, as a screen reader would: finds the
home page's teams by their visible names, opens the week's agenda and a match from it, comes
back, opens one of the teams and exports its calendar through the save dialog."""
import os
import re
import sys
import time

import pyatspi

ESPERA = 30.0


def busca(raiz, condicion, profundidad=40):
    """Every accessible under raiz for which condicion holds."""
    hallados = []
    pendientes = [(raiz, 0)]
    while pendientes:
        nodo, nivel = pendientes.pop(0)
        if nodo is None:
            continue
        try:
            if condicion(nodo):
                hallados.append(nodo)
            if nivel < profundidad:
                pendientes.extend((nodo.getChildAtIndex(i), nivel + 1)
                                  for i in range(nodo.childCount))
        except Exception:  # a node that went away while walking
            continue
    return hallados


def espera(funcion, que):
    limite = time.monotonic() + ESPERA
    while time.monotonic() < limite:
        resultado = funcion()
        if resultado:
            return resultado
        time.sleep(0.25)
    print(f"no encontrado: {que}")
    sys.exit(1)


def aplicacion():
    escritorio = pyatspi.Registry.getDesktop(0)
    for i in range(escritorio.childCount):
        app = escritorio.getChildAtIndex(i)
        if app is not None and app.name == "burnaleda":
            return app
    return None


def visible(nodo):
    return nodo.getState().contains(pyatspi.STATE_SHOWING)


def pulsa(nodo):
    acciones = nodo.queryAction()
    nombres = [acciones.getName(i) for i in range(acciones.nActions)]
    print(f"  pulsa «{nodo.name.splitlines()[0] if nodo.name else nodo.getRoleName()}» con {nombres!r}")
    acciones.doAction(0)


def boton(app, nombre):
    return lambda: next(iter(busca(app, lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON
                                   and n.name == nombre and visible(n))), None)


def agenda(app):
    """The card "Agenda de la semana", a match with a kick-off time from its list, and back."""
    pulsa(espera(boton(app, "Agenda de la semana"), "la tarjeta «Agenda de la semana»"))
    espera(boton(app, "Semana siguiente"), "la página de la agenda")

    def partidos():
        return [n for n in busca(app, lambda n: n.getRole() == pyatspi.ROLE_LIST_ITEM
                                 and n.name[:1].isdigit() and visible(n))]
    lista = espera(partidos, "los partidos de la semana")
    print(f"agenda abierta; partidos con hora a la vista: {len(lista)}")

    # The list has the focus: Down to the first match with a kick-off time, then Enter, as a
    # keyboard user would.
    def enfocado():
        return next(iter(busca(app, lambda n: n.getRole() == pyatspi.ROLE_LIST_ITEM
                               and n.getState().contains(pyatspi.STATE_FOCUSED))), None)
    for _ in range(30):
        pyatspi.Registry.generateKeyboardEvent(116, None, pyatspi.KEY_PRESSRELEASE)  # Down
        time.sleep(0.3)
        actual = enfocado()
        if actual is not None and actual.name[:1].isdigit():
            break
    else:
        print("no se llega con el teclado a un partido con hora")
        return 1
    print(f"  Intro sobre «{actual.name.splitlines()[0]}»")
    pyatspi.Registry.generateKeyboardEvent(36, None, pyatspi.KEY_PRESSRELEASE)  # Return

    def campo():
        return busca(app, lambda n: n.name == "Campo de juego" and visible(n))
    espera(campo, "la página del partido")
    print("página del partido abierta desde la agenda")
    pulsa(espera(boton(app, "Atrás"), "el botón «Atrás» del partido"))
    espera(boton(app, "Semana siguiente"), "la agenda de nuevo")
    print("de vuelta en la agenda")
    pulsa(espera(boton(app, "Atrás"), "el botón «Atrás» de la agenda"))
    espera(boton(app, "Agenda de la semana"), "la página de inicio de nuevo")
    return 0


def lineas_ics(texto):
    """The content lines of an iCalendar text, folded lines joined again."""
    return re.sub(r"\r\n[ \t]", "", texto).split("\r\n")


def exporta_calendario(app, ruta):
    """"Exportar calendario…" in the team page's tab "Partidos", a path typed into the save
    dialog's file name field and Enter, as a keyboard user would; then the file read back."""
    def pestana_partidos():
        return next(iter(busca(app, lambda n: n.getRole() == pyatspi.ROLE_PAGE_TAB
                               and n.name == "Partidos" and visible(n))), None)
    pulsa(espera(pestana_partidos, "la pestaña «Partidos»"))
    pulsa(espera(boton(app, "Exportar calendario…"), "el botón «Exportar calendario…»"))

    def dialogo():
        return next(iter(busca(app, lambda n: n.getRole() in (pyatspi.ROLE_DIALOG,
                                                              pyatspi.ROLE_FRAME,
                                                              pyatspi.ROLE_WINDOW)
                               and n.name == "Exportar calendario" and visible(n))), None)
    ventana = espera(dialogo, "el diálogo «Exportar calendario»")

    def nombre_archivo():
        return next(iter(busca(ventana, lambda n: n.getRole() == pyatspi.ROLE_TEXT and visible(n)
                               and ".ics" in n.queryText().getText(0, -1))), None)
    campo = espera(nombre_archivo, "el campo del nombre de archivo")
    propuesto = campo.queryText().getText(0, -1)
    print(f"  diálogo de guardar abierto; nombre propuesto: {propuesto}")
    if not re.fullmatch(r"[a-z0-9]+(-[a-z0-9]+)*\.ics", propuesto):
        print("nombre propuesto inesperado")
        return 1
    campo.queryComponent().grabFocus()
    campo.queryEditableText().setTextContents(ruta)
    time.sleep(0.3)
    print(f"  escribe «{ruta}» e Intro")
    pyatspi.Registry.generateKeyboardEvent(36, None, pyatspi.KEY_PRESSRELEASE)  # Return

    def escrito():
        return os.path.exists(ruta)
    espera(escrito, f"el archivo {ruta}")
    with open(ruta, encoding="utf-8", newline="") as f:
        lineas = lineas_ics(f.read())
    uids = [l[4:] for l in lineas if l.startswith("UID:")]
    comprobaciones = {
        "BEGIN:VCALENDAR al principio": lineas[0] == "BEGIN:VCALENDAR",
        "VERSION:2.0": "VERSION:2.0" in lineas,
        "X-WR-CALNAME": any(l.startswith("X-WR-CALNAME:") for l in lineas),
        "eventos": len(uids) > 0 and lineas.count("BEGIN:VEVENT") == len(uids),
        "UID estables y únicos": all(re.fullmatch(r"partido-.+@burnaleda-cf", u) for u in uids)
        and len(set(uids)) == len(uids),
        "VTIMEZONE de Madrid": "TZID:Europe/Madrid" in lineas,
        "líneas de 75 octetos a lo sumo": all(len(l.encode()) <= 75 for l in
                                               re.split(r"\r\n", open(ruta, newline="").read())),
    }
    for que, bien in comprobaciones.items():
        if not bien:
            print(f"calendario exportado: falla «{que}»")
            return 1
    lugares = sum(1 for l in lineas if l.startswith("LOCATION:"))
    print(f"calendario exportado: {len(uids)} partidos, {lugares} con campo")
    return 0


def main():
    app = espera(aplicacion, "la aplicación en el bus de accesibilidad")
    print(f"aplicación: {app.name}")

    def equipos():
        return [n for n in busca(app, lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON
                                 and n.name.startswith("Burnaleda") and visible(n))]
    lista = espera(equipos, "los equipos de la página de inicio")
    print(f"equipos en la página de inicio: {len(lista)}")
    for n in lista[:4]:
        print(f"  {n.name}")

    if agenda(app) != 0:
        return 1

    elegido = lista[0]
    acciones = elegido.queryAction()
    nombres = [acciones.getName(i) for i in range(acciones.nActions)]
    print(f"abre «{elegido.name}» con la acción {nombres[0]!r}")
    acciones.doAction(0)

    def pestanas():
        nombres = [n.name for n in busca(app, lambda n: n.getRole() == pyatspi.ROLE_PAGE_TAB
                                         and visible(n))]
        return nombres if "Equipo" in nombres else None
    nombres = espera(pestanas, "las pestañas de la página del equipo")
    print("página del equipo abierta; pestañas: " + ", ".join(nombres))
    if nombres != ["Equipo", "Partidos", "Jornada", "Clasificación", "Plantilla"]:
        print("pestañas inesperadas")
        return 1

    if exporta_calendario(app, os.environ["BURNALEDA_PRUEBA_ICS"]) != 0:
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
