// The product entry windows driven as the user drives them: an entry added through the editor (a
// typed party looked up, a positive MENOS SALIDA refused), the bale lines of a fibre entry added and
// deleted in their window, and entries deleted from the list with their bales' stock undone.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <tuple>

#include "PruebaProductos.h"
#include "produccion/frmLotes.h"
#include "productos/frmContabilidadBalas.h"
#include "productos/frmContabilidadProductos.h"
#include "shell/SalidasSelector.h"
#include "shell/basMensajes.h"
#include "shell/basRutinas.h"
#include "ventanas/Rejilla.h"

namespace {

class VentanasAsientos : public pruebas::PruebaProductos {
protected:
    static void Elegir(QComboBox* c, const std::string& texto) {
        const int i = c->findText(QString::fromStdString(texto));
        ASSERT_GE(i, 0) << texto;
        c->setCurrentIndex(i);
        emit c->activated(i);
    }
};

TEST_F(VentanasAsientos, ElEditorAnadeConElTerceroTecleado) {
    const double cliente = Tercero({.cifNif = "11111111H", .primer = "RUIZ", .nombre = "LUIS"});
    vexa::ModoGestionContabilidadProductos = "Añadir";
    vexa::frmGestionContabilidadProductos e;
    e.Load();
    T(e.txtNumeroAlbaran, "V-1");
    T(e.txtFecha, "15/11/2023");
    Elegir(e.cboTipoProducto, "SEMILLAS");
    Elegir(e.cboOperacion, "MENOS SALIDA");
    Elegir(e.cboOrigen, "ORIGEN COMUNITARIO");
    e.cboConcepto->setCurrentText("VENTA");
    T(e.txtCantidad, "500");
    e.cmdAceptar->click();
    EXPECT_EQ(Mensajes(), std::vector<std::string>{
                              "Está insertando un registro negativo. La cantidad no puede ser mayor que 0."});
    EXPECT_EQ(Contar("SELECT Id FROM Productos_Desmotacion"), 0);

    T(e.txtCantidad, "-500");
    T(e.txtCifNif, "22222222J");
    e.cmdAceptar->click();
    EXPECT_EQ(Mensajes().size(), 1u);
    EXPECT_EQ(Contar("SELECT Id FROM Productos_Desmotacion"), 0);

    T(e.txtCifNif, "11111111h");
    e.cmdAceptar->click();
    EXPECT_TRUE(Mensajes().empty());
    // The typed party is shown as the picker shows it.
    ASSERT_TRUE(vexa::oTerceros->LeerPorId(cliente));
    const std::string nombre = vexa::NombreTercero(true);
    EXPECT_EQ(T(e.txtCifNif), "11111111H");
    EXPECT_EQ(T(e.txtNombreRazonSocial), nombre);
    EXPECT_EQ(
        Valor(
            "SELECT Cantidad || ' ' || Cantidad_Origen || ' ' || Origen_Produccion || ' ' || Entrada_Salida "
            "FROM Productos_Desmotacion"),
        "-500 -500 00 N");
    EXPECT_EQ(Valor("SELECT Id_Tercero FROM Productos_Desmotacion"), vb::Texto(vb::Variant(cliente)));
    EXPECT_TRUE(vexa::DatosModificados);
    // The date and the party stay for the next entry.
    EXPECT_EQ(T(e.txtFecha), "15/11/2023");
    EXPECT_EQ(T(e.txtNumeroAlbaran), "");
}

TEST_F(VentanasAsientos, LineasDeBalasEnSuVentana) {
    vexa::IdAsientoProductosActual = Asiento("F", "E", 900);
    vexa::ModoGestionContabilidadProductos = "Modificar";
    vexa::frmContabilidadBalas v;
    v.Load();
    v.Lista().Pulsar("Añadir");
    for (auto [b, origen] :
         {std::pair{"01100001", "PRODUCCIÓN PROPIA"}, {"01100002", "ORIGEN COMUNITARIO"}}) {
        Elegir(v.cboOrigen, origen);
        T(v.txtNumeroBala, b);
        v.cmdAceptar->click();
    }
    // A bale already in is refused with its message.
    Elegir(v.cboOrigen, "PRODUCCIÓN PROPIA");
    T(v.txtNumeroBala, "01100001");
    v.cmdAceptar->click();
    EXPECT_EQ(Mensajes(), std::vector<std::string>{"No se puede dar entrada a una Bala que ya está dentro"});
    CancelarEdicion(v, [&] { v.cmdCancelar->click(); });
    EXPECT_EQ(Celdas(*v.grdContabilidadBalas, "Peso"), (std::vector<std::string>{"450", "450"}));
    // The list names each bale's origin as the clerk chose it, correctly spelt.
    EXPECT_EQ(Celdas(*v.grdContabilidadBalas, "Origen"),
              (std::vector<std::string>{"PRODUCCIÓN PROPIA", "ORIGEN COMUNITARIO"}));
    EXPECT_EQ(v.NumeroBalasRejilla(), 2);
    ui->ResponderMsgBox(vexa::RespuestaSi);
    v.Lista().Pulsar("Borrar");
    EXPECT_EQ(v.NumeroBalasRejilla(), 1);
    EXPECT_EQ(NumeroBalas(vexa::IdAsientoProductosActual), 1);
}

// The bale code goes to the authority's files in a field of 8 characters: a longer code is refused
// naming the box, kept whole in it, and stores nothing; a code of 8 or fewer is taken.
TEST_F(VentanasAsientos, CodigoDeBalaMasLargoQueSuCampoSeRechaza) {
    vexa::IdAsientoProductosActual = Asiento("F", "E", 900);
    vexa::ModoGestionContabilidadProductos = "Modificar";
    vexa::frmContabilidadBalas v;
    v.Load();
    v.Lista().Pulsar("Añadir");
    const std::string demasiado = "El campo «Nº Bala» no puede tener más de 8 caracteres.";
    struct Caso {
        std::string tecleado;
        std::string guardado;  // empty: refused
    };
    const Caso casos[] = {
        {"011000012", ""},        {"0110000123", ""},         {"01100001234567", ""},
        {"01100001", "01100001"}, {" 01100002 ", "01100002"}, {"c11001", "C11001"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tecleado);
        Elegir(v.cboOrigen, "ORIGEN COMUNITARIO");
        T(v.txtNumeroBala, c.tecleado);
        v.cmdAceptar->click();
        if (c.guardado.empty()) {
            EXPECT_EQ(Mensajes(), std::vector<std::string>{demasiado});
            EXPECT_EQ(T(v.txtNumeroBala), c.tecleado) << "not cut";
            EXPECT_EQ(Contar("SELECT Id FROM Contabilidad_Balas WHERE length(Numero_Bala) > 8"), 0);
        } else {
            EXPECT_TRUE(Mensajes().empty());
            EXPECT_EQ(Contar("SELECT Id FROM Contabilidad_Balas WHERE Numero_Bala='" + c.guardado + "'"), 1);
        }
    }
    EXPECT_EQ(Contar("SELECT Id FROM Contabilidad_Balas"), 3);
    EXPECT_EQ(Contar("SELECT Id FROM Stock_Balas"), 3);
    EXPECT_EQ(NumeroBalas(vexa::IdAsientoProductosActual), 3);
}

// An outgoing fibre entry takes whole lots from the lot picker (only fibre lots are offered); a bale
// already gone out is refused and skipped. An incoming entry has no lots button.
TEST_F(VentanasAsientos, LotesEnterosSalenDesdeElSelector) {
    Sql("INSERT INTO Lotes (Id, Tren_Desmotado, Numero_Lote, Tipo_Bala, Fecha_Creacion, Peso, Numero_Balas) "
        "VALUES (30000000001, '1', '001', '0', ?, 400, 2), (30000000002, '9', '001', '1', ?, 200, 1)",
        {vb::Variant(Dia(1)), vb::Variant(Dia(1))});
    for (auto n : {"00001", "00002"})
        Sql("INSERT INTO Balas (Id, Tren_Desmotado, Numero_Bala, Tipo_Bala, Peso_Neto, Id_Lote, "
            "Fecha_Creacion) "
            "VALUES (?, '1', ?, '0', 200, 30000000001, ?)",
            {30000000010.0 + std::stoi(n), n, vb::Variant(Dia(1))});
    Stock("01100001", "F", "P", 200);
    Stock("01100002", "F", "P", 200, true);
    vexa::IdAsientoProductosActual = Asiento("F", "S", 200);
    vexa::ProduccionAsientoActual = "C";  // left by another entry: the entry's own origin counts
    vexa::ModoGestionContabilidadProductos = "Modificar";
    vexa::frmContabilidadBalas v;
    v.Load();
    // "Lotes" has a picture of its own, not "Añadir"'s.
    const auto imagen = [&](const char* boton) {
        QAction* a = v.tlbContabilidadBalas->findChild<QAction*>(boton);
        return a && !a->icon().isNull() ? a->icon().pixmap(16, 16).toImage() : QImage();
    };
    EXPECT_FALSE(imagen("Lotes").isNull());
    EXPECT_NE(imagen("Lotes"), imagen("Añadir"));
    int ofrecidos = -1;
    ui->AlMostrar("frmLotes", [&](QDialog& d) {
        auto& p = dynamic_cast<vexa::frmLotes&>(d);
        ofrecidos = p.grdLotes->Filas();
        p.grdLotes->SeleccionarFila(0);
        p.Lista().Pulsar("Atras");
    });
    v.Lista().Pulsar("Lotes");
    EXPECT_EQ(ofrecidos, 1);
    EXPECT_EQ(Mensajes(), std::vector<std::string>{"No se puede dar Salida a una Bala que ya está fuera"});
    EXPECT_EQ(v.NumeroBalasRejilla(), 1);
    EXPECT_EQ(NumeroBalas(vexa::IdAsientoProductosActual), 1);
    EXPECT_EQ(EstadoStock("01100001"), "out 200/200");
    EXPECT_FALSE(vexa::FiltroLotesFibra);

    vexa::IdAsientoProductosActual = Asiento("F", "E", 200);
    vexa::frmContabilidadBalas entrada;
    entrada.Load();
    const QAction* lotes = entrada.tlbContabilidadBalas->findChild<QAction*>("Lotes");
    ASSERT_NE(lotes, nullptr);
    EXPECT_FALSE(lotes->isVisible());
}

// The lot picker of an outgoing fibre entry stores what it hands back at once: only "Atrás", Enter and
// a double-click take the bales of the lot the picker stands on out of the stock; Esc, the close box
// and Alt+F4 leave the stock, the entry's lines and its bale count as they were, with no box shown.
TEST_F(VentanasAsientos, SoloUnLoteElegidoSaleDelStock) {
    for (int n = 1; n <= 3; ++n) {
        const std::string lote = "00" + std::to_string(n);
        Sql("INSERT INTO Lotes (Id, Tren_Desmotado, Numero_Lote, Tipo_Bala, Fecha_Creacion, Peso, "
            "Numero_Balas) VALUES (?, '1', ?, '0', ?, 200, 1)",
            {30000000000.0 + n, lote, vb::Variant(Dia(1))});
        Sql("INSERT INTO Balas (Id, Tren_Desmotado, Numero_Bala, Tipo_Bala, Peso_Neto, Id_Lote, "
            "Fecha_Creacion) VALUES (?, '1', ?, '0', 200, ?, ?)",
            {30000000010.0 + n, "00" + lote, 30000000000.0 + n, vb::Variant(Dia(1))});
        Stock("01100" + lote, "F", "P", 200);
    }
    vexa::IdAsientoProductosActual = Asiento("F", "S", 600);
    vexa::ModoGestionContabilidadProductos = "Modificar";
    vexa::frmContabilidadBalas v;
    v.Load();
    std::vector<std::string> fuera;
    for (pruebas::SalidaSelector salida : pruebas::SalidasSelector) {
        SCOPED_TRACE(pruebas::NombreSalida(salida));
        // Each choice stands on the next lot; a way that chooses nothing stands on one still in stock.
        const int fila = static_cast<int>(fuera.size());
        ui->AlMostrar("frmLotes", [&](QDialog& d) {
            auto& p = dynamic_cast<vexa::frmLotes&>(d);
            ASSERT_EQ(p.grdLotes->Filas(), 3);
            p.grdLotes->FilaActual(fila);
            p.grdLotes->LimpiarSeleccionFilas();
            p.grdLotes->SeleccionarFila(fila);
            pruebas::SalirDelSelector(d, *p.grdLotes, *p.tlbLotes, salida);
        });
        v.Lista().Pulsar("Lotes");
        EXPECT_TRUE(Mensajes().empty());
        if (pruebas::Elige(salida)) fuera.push_back("0110000" + std::to_string(fila + 1));
        for (int n = 1; n <= 3; ++n) {
            const std::string bala = "0110000" + std::to_string(n);
            const bool salio = std::find(fuera.begin(), fuera.end(), bala) != fuera.end();
            // What goes out weighs the entry's quantity shared among its lines.
            const std::string estado = EstadoStock(bala);
            EXPECT_EQ(salio ? estado.substr(0, 4) : estado, salio ? "out " : "in 200/0") << bala;
        }
        EXPECT_EQ(Contar("SELECT Id FROM Contabilidad_Balas"), static_cast<long>(fuera.size()));
        EXPECT_EQ(NumeroBalas(vexa::IdAsientoProductosActual), static_cast<long>(fuera.size()));
        EXPECT_EQ(v.NumeroBalasRejilla(), static_cast<int>(fuera.size()));
        EXPECT_EQ(vexa::ConexionBD->NivelTransaccion(), 0);
    }
    EXPECT_EQ(fuera.size(), 3u);
}

TEST_F(VentanasAsientos, LaListaBorraDeshaciendoElStockYRespetaLosProtegidos) {
    Stock("01100001", "F", "P", 300, true);
    const double s = Asiento("F", "S", 300);
    Sql("INSERT INTO Contabilidad_Balas (Id, Numero_Bala, Tipo, Origen, Origen_Produccion, Peso, "
        "Id_Productos) "
        "VALUES (20900000001, '01100001', 'F', 'P', '01', 300, ?)",
        {s});
    Asiento("A", "E", 100, Dia(11), 77);  // generated by the bale book
    vexa::frmContabilidadProductos v;
    v.Load();
    ASSERT_EQ(v.grdContabilidadProductos->Filas(), 2);
    v.grdContabilidadProductos->SeleccionarFila(0);
    v.grdContabilidadProductos->SeleccionarFila(1);
    ui->ResponderMsgBox(vexa::RespuestaSi);
    v.Lista().Pulsar("Borrar");
    EXPECT_EQ(EstadoStock("01100001"), "in 300/0");
    EXPECT_EQ(Contar("SELECT Id FROM Productos_Desmotacion"), 1);
    EXPECT_EQ(v.grdContabilidadProductos->Filas(), 1);
    // Modifying the generated entry is refused too.
    v.Lista().Pulsar("Modificar");
    // The question, the refusal of the protected entry on deletion, and on modification.
    EXPECT_EQ(Mensajes().size(), 3u);
}

// An exit whose bale a later return brought back is kept, and the list says which entry to delete
// first (a message, not the error window).
TEST_F(VentanasAsientos, LaListaNoBorraUnaSalidaQueOtroAsientoDeshizoDespues) {
    Stock("01100001", "F", "P", 300);
    const double s = Asiento("F", "S", 300, Dia(10));
    vexa::AnadirLineaBala(s, "01100001", "P");
    const double n = Asiento("F", "N", -300, Dia(12));
    vexa::AnadirLineaBala(n, "01100001", "P");
    vexa::frmContabilidadProductos v;
    v.Load();
    ASSERT_EQ(v.grdContabilidadProductos->Filas(), 2);
    v.grdContabilidadProductos->SeleccionarFila(0);
    ui->ResponderMsgBox(vexa::RespuestaSi);
    v.Lista().Pulsar("Borrar");
    const auto m = Mensajes();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[1],
              "No se puede deshacer el movimiento de la Bala 01100001: la MENOS SALIDA del 12/11/2023 "
              "(albarán " +
                  Valor("SELECT Numero_Albaran FROM Productos_Desmotacion WHERE Id = " + ado::IdSql(n)) +
                  ") la movió después. Borre antes ese asiento.");
    EXPECT_EQ(Contar("SELECT Id FROM Productos_Desmotacion"), 2);
    EXPECT_EQ(Contar("SELECT Id FROM Contabilidad_Balas"), 2);
    EXPECT_EQ(EstadoStock("01100001"), "in 300/0");
    EXPECT_EQ(v.grdContabilidadProductos->Filas(), 2);
}

// "Origen Producción" offers the gins of the region, not the reception centres: the gin's own
// production is stored under the gin's code.
TEST_F(VentanasAsientos, ElOrigenDeProduccionEsUnaDesmotadora) {
    Sql("DELETE FROM Factoria_Almacen");
    Sql("INSERT INTO Factoria_Almacen (Codigo_Factoria_Almacen, Denominacion, F_A) VALUES ('29', "
        "'DESMOTADORA "
        "SUR', 'F'), ('01', 'DESMOTADORA PRUEBA', 'F'), ('05', 'ALMACEN NORTE', 'A')");
    vexa::ModoGestionContabilidadProductos = "Añadir";
    vexa::frmGestionContabilidadProductos e;
    e.Load();
    T(e.txtNumeroAlbaran, "P-1");
    Elegir(e.cboTipoProducto, "SEMILLAS");
    Elegir(e.cboOperacion, "SALIDA");
    Elegir(e.cboOrigen, "PRODUCCIÓN PROPIA");
    e.cboConcepto->setCurrentText("VENTA");
    std::vector<std::string> items;
    for (int i = 0; i < e.cboOrigenProduccion->count(); ++i)
        items.push_back(e.cboOrigenProduccion->itemText(i).toStdString());
    EXPECT_EQ(items, (std::vector<std::string>{"01 - DESMOTADORA PRUEBA", "29 - DESMOTADORA SUR"}));
    EXPECT_EQ(e.cboOrigenProduccion->currentText().toStdString(), "01 - DESMOTADORA PRUEBA");
    T(e.txtCantidad, "700");
    e.cmdAceptar->click();
    EXPECT_TRUE(Mensajes().empty());
    EXPECT_EQ(Valor("SELECT Produccion || ' ' || Origen_Produccion FROM Productos_Desmotacion"), "P 01");

    // A fibre entry of another gin of the region: its bale lines carry that gin's code too.
    ui->AlMostrar("frmContabilidadBalas", [&](QDialog& d) {
        auto& v = dynamic_cast<vexa::frmContabilidadBalas&>(d);
        v.Lista().Pulsar("Añadir");
        Elegir(v.cboOrigen, "PRODUCCIÓN PROPIA");
        T(v.txtNumeroBala, "29100001");
        v.cmdAceptar->click();
        v.Unload();
    });
    T(e.txtNumeroAlbaran, "P-2");
    Elegir(e.cboTipoProducto, "FIBRA");
    Elegir(e.cboOperacion, "ENTRADA");
    Elegir(e.cboOrigen, "PRODUCCIÓN PROPIA");
    e.cboOrigenProduccion->setCurrentIndex(1);
    e.cboConcepto->setCurrentText("COMPRA");
    T(e.txtCantidad, "250");
    T(e.txtCantidadOrigen, "250");
    e.cmdAceptar->click();
    EXPECT_TRUE(Mensajes().empty());
    EXPECT_EQ(Valor("SELECT Origen_Produccion FROM Productos_Desmotacion WHERE Numero_Albaran = 'P-2'"),
              "29");
    EXPECT_EQ(
        Valor("SELECT Numero_Bala || ' ' || Origen || ' ' || Origen_Produccion FROM Contabilidad_Balas"),
        "29100001 P 29");

    // Viewing it shows the gin it was stored with.
    vexa::ModoGestionContabilidadProductos = "Ver";
    vexa::IdAsientoProductosActual =
        std::stod(Valor("SELECT Id FROM Productos_Desmotacion WHERE Numero_Albaran = 'P-1'"));
    vexa::frmGestionContabilidadProductos ver;
    ver.Load();
    EXPECT_EQ(ver.cboOrigenProduccion->currentText().toStdString(), "01 - DESMOTADORA PRUEBA");
}

// Leaving the CIF/NIF box shows the party's name at once, as picking it does; an unknown one shows none.
TEST_F(VentanasAsientos, ElTerceroTecleadoMuestraSuNombreAlSalirDeLaCaja) {
    const double cliente = Tercero({.cifNif = "11111111H", .primer = "RUIZ", .nombre = "LUIS"});
    ASSERT_TRUE(vexa::oTerceros->LeerPorId(cliente));
    const std::string nombre = vexa::NombreTercero(true);
    vexa::ModoGestionContabilidadProductos = "Añadir";
    vexa::frmGestionContabilidadProductos e;
    e.Load();
    e.show();
    for (auto [tecleado, cif, visto] : {std::tuple{"11111111h", "11111111H", nombre},
                                        {"99999999R", "99999999R", std::string()},
                                        {" 11111111H ", "11111111H", nombre}}) {
        SCOPED_TRACE(tecleado);
        T(e.txtCifNif, tecleado);
        QFocusEvent ev(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(e.txtCifNif, &ev);
        QApplication::processEvents();
        EXPECT_EQ(T(e.txtCifNif), cif);
        EXPECT_EQ(T(e.txtNombreRazonSocial), visto);
    }
    EXPECT_TRUE(Mensajes().empty());
}

// Letters or a bad date in the editor's boxes, or a text typed in a list that is none of its items,
// give a message naming the field (never the error window), the focus goes back there and what was
// typed stays; nothing is stored.
TEST_F(VentanasAsientos, ElEditorNombraElCampoQueNoSeLee) {
    vexa::ModoGestionContabilidadProductos = "Añadir";
    vexa::frmGestionContabilidadProductos e;
    e.Show();
    pruebas::Procesar();
    T(e.txtNumeroAlbaran, "V-9");
    Elegir(e.cboTipoProducto, "SEMILLAS");
    Elegir(e.cboOperacion, "ENTRADA");
    Elegir(e.cboOrigen, "ORIGEN COMUNITARIO");
    e.cboConcepto->setCurrentText("COMPRA");
    struct Caso {
        std::string fecha, cantidad, origen, mensaje;
        std::string tipo = "SEMILLAS", operacion = "ENTRADA", lista = "ORIGEN COMUNITARIO";
        QComboBox* vexa::frmGestionContabilidadProductos::*refusada = nullptr;  // the list told about
    };
    using E = vexa::frmGestionContabilidadProductos;
    for (const auto& c : std::vector<Caso>{
             {"3O/11/2023", "500", "500", "El campo «Fecha» debe ser una fecha válida (dd/mm/aaaa)."},
             {"20/11/2023", "5OO", "500", "El campo «Cantidad» debe ser un número entero."},
             {"20/11/2023", "500", "abc", "El campo «Cantidad Origen» debe ser un número entero."},
             {"20/11/2023", "12,5", "500", "El campo «Cantidad» debe ser un número entero."},
             {"20/11/2023", "500", "500", "El campo «Origen» debe ser uno de los elementos de su lista.",
              "SEMILLAS", "ENTRADA", "ORIGEN DE FUERA", &E::cboOrigen},
             {"20/11/2023", "500", "500",
              "El campo «Tipo Producto» debe ser uno de los elementos de su lista.", "SEMILLA", "ENTRADA",
              "ORIGEN COMUNITARIO", &E::cboTipoProducto},
             {"20/11/2023", "500", "500", "El campo «Operación» debe ser uno de los elementos de su lista.",
              "SEMILLAS", "ENTRADAS", "ORIGEN COMUNITARIO", &E::cboOperacion},
         }) {
        SCOPED_TRACE(c.mensaje);
        T(e.txtFecha, c.fecha);
        T(e.txtCantidad, c.cantidad);
        T(e.txtCantidadOrigen, c.origen);
        e.cboTipoProducto->setEditText(QString::fromStdString(c.tipo));
        e.cboOperacion->setEditText(QString::fromStdString(c.operacion));
        e.cboOrigen->setEditText(QString::fromStdString(c.lista));
        e.cmdAceptar->click();
        pruebas::Procesar();
        const auto m = Mensajes();
        ASSERT_EQ(m.size(), 1u);
        EXPECT_EQ(m[0].substr(0, c.mensaje.size()), c.mensaje);
        EXPECT_EQ(Contar("SELECT Id FROM Productos_Desmotacion"), 0);
        EXPECT_TRUE(e.Cargada());
        if (c.refusada) {
            QComboBox* combo = e.*c.refusada;
            EXPECT_TRUE(combo->hasFocus() || combo->isAncestorOf(e.focusWidget()));
        }
        // What was typed in the lists stays as it was typed.
        EXPECT_EQ(e.cboTipoProducto->currentText().toStdString(), c.tipo);
        EXPECT_EQ(e.cboOperacion->currentText().toStdString(), c.operacion);
        EXPECT_EQ(e.cboOrigen->currentText().toStdString(), c.lista);
    }
    // Thousands grouped with a dot read as the box shows them; an item typed in another case is that
    // item.
    T(e.txtCantidad, "16.000");
    T(e.txtCantidadOrigen, "16.250");
    e.cboOperacion->setEditText(QStringLiteral("entrada"));
    e.cboOrigen->setEditText(QStringLiteral(" origen comunitario "));
    e.cmdAceptar->click();
    EXPECT_TRUE(Mensajes().empty());
    EXPECT_EQ(Valor("SELECT Cantidad || ' ' || Cantidad_Origen || ' ' || Origen_Produccion || ' ' || "
                    "Entrada_Salida FROM Productos_Desmotacion"),
              "16000 16250 00 E");
    e.Unload();
}

}  // namespace
