#!/usr/bin/python3
"""Match day: opens the week's agenda, which stores every club team's list of matches, waits
until the sample service has moved a kick-off (the moment comes as the first argument, in
seconds since the epoch), then loads the agenda again through "Semana siguiente" and "Semana
anterior", so that the app sees the change and notifies it."""
import sys
import time

from recorre_atspi import aplicacion, boton, busca, espera, pulsa, visible

import pyatspi


def main():
    cambio = float(sys.argv[1])
    app = espera(aplicacion, "la aplicación en el bus de accesibilidad")
    pulsa(espera(boton(app, "Agenda de la semana"), "la tarjeta «Agenda de la semana»"))
    espera(boton(app, "Semana siguiente"), "la página de la agenda")
    time.sleep(1.0)

    def cargada():
        # The progress bar ("Cargando 5 de 12 equipos") is gone once every list came.
        return not busca(app, lambda n: n.name.startswith("Cargando") and visible(n))
    espera(cargada, "las listas de los equipos")
    if time.time() >= cambio:
        print("la agenda tardó más que el cambio de horario del servicio")
        return 1
    print(f"agenda cargada; el servicio cambia un horario en {cambio - time.time():.1f} s")
    time.sleep(max(0.0, cambio - time.time()) + 1.0)

    pulsa(espera(boton(app, "Semana siguiente"), "«Semana siguiente»"))
    time.sleep(1.0)
    espera(cargada, "las listas de la semana siguiente")
    pulsa(espera(boton(app, "Semana anterior"), "«Semana anterior»"))
    time.sleep(1.0)
    espera(cargada, "las listas de esta semana")
    print("agenda cargada de nuevo")
    return 0


if __name__ == "__main__":
    sys.exit(main())
