#!/usr/bin/python3
"""Drives the running app through the accessibility bus, as a screen reader would: finds the
home page's teams by their visible names and opens one of them."""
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

    elegido = lista[0]
    acciones = elegido.queryAction()
    nombres = [acciones.getName(i) for i in range(acciones.nActions)]
    print(f"abre «{elegido.name}» con la acción {nombres[0]!r}")
    acciones.doAction(0)

    def pagina_equipo():
        return busca(app, lambda n: n.name == "Atrás" and visible(n))
    espera(pagina_equipo, "la página del equipo (botón «Atrás»)")
    pestanas = busca(app, lambda n: n.getRole() == pyatspi.ROLE_PAGE_TAB and visible(n))
    print("página del equipo abierta; pestañas: " + ", ".join(n.name for n in pestanas))
    return 0


if __name__ == "__main__":
    sys.exit(main())
