# Sourced by tools/wizard, tools/test and .ci/run: the MariaDB login that
# tools/start-mariadb makes, with the server started as root (or through
# sudo) where it does not answer yet, and stopped again only by the script
# that started it.
#   mariadb_up WITHOUT   starts what is missing; where it cannot, says why and
#                        WITHOUT (what the caller does then), and returns 1
#   mariadb_down         stops the server mariadb_up started, if it did
mariadb_user=${QUORVALE_MARIADB_USER:-quorvale}
mariadb_password=${QUORVALE_MARIADB_PASSWORD:-Quorvale-Test1}
mariadb_started=0
mariadb_as_root=()

mariadb_up() {
  local caller=${0#./} without=$1
  # The programs and the tests connect to localhost, through the socket.
  if mariadb -h localhost -u"$mariadb_user" -p"$mariadb_password" -e 'SELECT 1' >/dev/null 2>&1; then
    return 0
  fi
  # A ping answers for any login, refused or not, while a server runs.
  local running=0
  mariadb-admin -h localhost -u"$mariadb_user" ping >/dev/null 2>&1 && running=1
  if [[ $(id -u) -ne 0 ]]; then
    if ! command -v sudo >/dev/null; then
      echo "$caller: MariaDB does not take the login $mariadb_user and tools/start-mariadb needs root" \
           "(this user is not root and there is no sudo); $without" >&2
      return 1
    fi
    mariadb_as_root=(sudo)
  fi
  # sudo leaves the environment behind: the login goes along by name.
  if ! "${mariadb_as_root[@]}" env QUORVALE_MARIADB_USER="$mariadb_user" \
       QUORVALE_MARIADB_PASSWORD="$mariadb_password" tools/start-mariadb; then
    echo "$caller: MariaDB could not be started; $without" >&2
    return 1
  fi
  ((running)) || mariadb_started=1
}

mariadb_down() {
  ((mariadb_started)) || return 0
  "${mariadb_as_root[@]}" tools/start-mariadb --stop ||
    echo "${0#./}: the MariaDB server it started could not be stopped (tools/start-mariadb --stop)" >&2
  mariadb_started=0
}
